# The browser build (emscripten): the third-party libraries that scripts/web.sh built from
# Debian's source packages, in the shapes the rest of the build expects of find_package.
enable_language(C)

set(LEDGELINE_WEB_BULLET "" CACHE PATH "Bullet's source tree, built for WebAssembly in its build/ folder")
set(LEDGELINE_WEB_SDL2 "" CACHE PATH "Install prefix of SDL2 built for WebAssembly")
set(LEDGELINE_WEB_SQLITE "" CACHE PATH "Folder holding SQLite's amalgamation (sqlite3.c, sqlite3.h)")
set(LEDGELINE_WEB_INCLUDE "" CACHE PATH "Folder of links to the header-only libraries")
foreach(folder LEDGELINE_WEB_BULLET LEDGELINE_WEB_SDL2 LEDGELINE_WEB_SQLITE LEDGELINE_WEB_INCLUDE)
  if(NOT IS_DIRECTORY "${${folder}}")
    message(FATAL_ERROR "${folder} is not set to a folder: configure the browser build through scripts/web.sh")
  endif()
endforeach()

# libc++ 13 has coroutines only under std::experimental; app/web/include brings them into std.
# Exceptions are on: the level loader catches the JSON reader's.
# The names come in through app/web/include on purpose; clang's notice that they will move is noise.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/app/web/include ${LEDGELINE_WEB_INCLUDE})

# Bullet, in the variables find_package(Bullet) sets; the engine keeps the include folder to itself.
set(BULLET_INCLUDE_DIRS ${LEDGELINE_WEB_BULLET}/source/src)
set(BULLET_LIBRARIES
  ${LEDGELINE_WEB_BULLET}/build/src/BulletDynamics/libBulletDynamics.a
  ${LEDGELINE_WEB_BULLET}/build/src/BulletCollision/libBulletCollision.a
  ${LEDGELINE_WEB_BULLET}/build/src/LinearMath/libLinearMath.a)

# One thread in the browser: SQLite without its mutexes (the store then syncs every commit itself).
add_library(ledgeline_sqlite STATIC ${LEDGELINE_WEB_SQLITE}/sqlite3.c)
target_include_directories(ledgeline_sqlite SYSTEM PUBLIC ${LEDGELINE_WEB_SQLITE})
target_compile_definitions(ledgeline_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)
target_compile_options(ledgeline_sqlite PRIVATE -O2 -w)
add_library(SQLite::SQLite3 ALIAS ledgeline_sqlite)

add_library(ledgeline_web_sdl2 INTERFACE)
target_include_directories(ledgeline_web_sdl2 SYSTEM INTERFACE ${LEDGELINE_WEB_SDL2}/include/SDL2)
target_link_libraries(ledgeline_web_sdl2 INTERFACE ${LEDGELINE_WEB_SDL2}/lib/libSDL2.a)
add_library(SDL2::SDL2 ALIAS ledgeline_web_sdl2)

# GL ES 3 is WebGL 2, built into emscripten; nothing to find.
set(LEDGELINE_GLES "")
set(LEDGELINE_EGL "")

# EM_ASM's script text names its arguments $0, $1, ...
set_source_files_properties(${CMAKE_SOURCE_DIR}/engine/platform/BrowserUrlOpener.cpp
  ${CMAKE_SOURCE_DIR}/app/web/BrowserLoop.cpp ${CMAKE_SOURCE_DIR}/app/web/BrowserVibration.cpp
  PROPERTIES COMPILE_OPTIONS -Wno-dollar-in-identifier-extension)

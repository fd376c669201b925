# The browser build's two programs from the same objects: the page and a node program that runs
# headless races on the real disk, so that a test can hold its result lines against the native
# build's. The page is linked into linked/ and then packed into LEDGELINE_WEB_PAGE_DIR, which holds
# only what a web server serves: ledgeline.html, .js, .wasm, .data, the web app's manifest, its
# service worker and icons, each beside its .gz (and .br) twin.
set(LEDGELINE_WEB_PAGE_DIR "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Folder the served page files are packed into")
set(LEDGELINE_WEB_DESKTOP_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(LEDGELINE_WEB_PAGE_FILES ${CMAKE_SOURCE_DIR}/app/web/shell.html ${CMAKE_SOURCE_DIR}/app/web/page.js
  ${CMAKE_SOURCE_DIR}/app/web/draw-ratio.js)
set(LEDGELINE_WEB_PAGE_TOOL ${CMAKE_SOURCE_DIR}/app/web/page-files.py)
# Debian's own Python: the one that sees python3-fonttools, which scripts/web.sh installs.
find_program(LEDGELINE_WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT LEDGELINE_WEB_PYTHON)
  set(LEDGELINE_WEB_PYTHON python3)
endif()

# The fonts carry only the glyphs the game can draw: every character of its sources and levels,
# and printable ASCII.
file(GLOB_RECURSE LEDGELINE_WEB_TEXT_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h ${CMAKE_SOURCE_DIR}/engine/*.cpp
  ${CMAKE_SOURCE_DIR}/engine/*.h ${CMAKE_SOURCE_DIR}/assets/*.json)
set(LEDGELINE_WEB_FONTS)
foreach(font ${LEDGELINE_WEB_DESKTOP_FONTS})
  get_filename_component(name ${font} NAME)
  list(APPEND LEDGELINE_WEB_FONTS ${CMAKE_BINARY_DIR}/fonts/${name})
endforeach()
add_custom_command(OUTPUT ${LEDGELINE_WEB_FONTS}
  COMMAND ${LEDGELINE_WEB_PYTHON} ${LEDGELINE_WEB_PAGE_TOOL} fonts --out ${CMAKE_BINARY_DIR}/fonts
    --texts ${CMAKE_SOURCE_DIR}/game ${CMAKE_SOURCE_DIR}/engine ${CMAKE_SOURCE_DIR}/assets
    --fonts ${LEDGELINE_WEB_DESKTOP_FONTS}
  DEPENDS ${LEDGELINE_WEB_PAGE_TOOL} ${LEDGELINE_WEB_DESKTOP_FONTS} ${LEDGELINE_WEB_TEXT_SOURCES}
  COMMENT "Keeping only the game's glyphs in the page's fonts" VERBATIM)
add_custom_target(ledgeline_web_fonts DEPENDS ${LEDGELINE_WEB_FONTS})

set(LEDGELINE_WEB_COMMON_LINK
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sUSE_WEBGL2=1 -sFULL_ES3=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  # SDL's audio resumes the browser's audio context on the first touch through these; their
  # names begin with $, which the build's shell would read as variables, so they come from a file.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/app/web/library-functions.json)

# The fonts keep their desktop paths inside the page's file system; the levels go to /assets.
set(LEDGELINE_WEB_PRELOADS)
foreach(font ${LEDGELINE_WEB_DESKTOP_FONTS})
  get_filename_component(name ${font} NAME)
  list(APPEND LEDGELINE_WEB_PRELOADS "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts/${name}@${font}")
endforeach()
list(APPEND LEDGELINE_WEB_PRELOADS "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/levels@/assets/levels")

# Compiled into the page itself: the linker would leave its exported functions out of a library.
target_sources(ledgeline PRIVATE ${CMAKE_SOURCE_DIR}/app/web/PageProbe.cpp)
set_source_files_properties(${CMAKE_SOURCE_DIR}/app/web/PageProbe.cpp PROPERTIES COMPILE_OPTIONS -Wno-dollar-in-identifier-extension)
set_target_properties(ledgeline PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/linked)
add_dependencies(ledgeline ledgeline_web_fonts)
target_link_options(ledgeline PRIVATE ${LEDGELINE_WEB_COMMON_LINK}
  -sENVIRONMENT=web -sMINIFY_HTML=0 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall']"
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/app/web/shell.html"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/app/web/page.js"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/app/web/draw-ratio.js"
  ${LEDGELINE_WEB_PRELOADS})
set_property(TARGET ledgeline APPEND PROPERTY LINK_DEPENDS ${LEDGELINE_WEB_PAGE_FILES} ${LEDGELINE_WEB_FONTS})

# The served folder: the linked page, its icons, manifest and service worker (its cache named by
# a hash of every served file, so a new build replaces the old one offline too), all precompressed.
set(LEDGELINE_WEB_APP_FILES ${CMAKE_SOURCE_DIR}/app/web/service-worker.js)
add_custom_command(TARGET ledgeline POST_BUILD
  COMMAND ${LEDGELINE_WEB_PYTHON} ${LEDGELINE_WEB_PAGE_TOOL} pack --linked ${CMAKE_BINARY_DIR}/linked
    --out ${LEDGELINE_WEB_PAGE_DIR} --worker ${CMAKE_SOURCE_DIR}/app/web/service-worker.js
  COMMENT "Packing the served page into ${LEDGELINE_WEB_PAGE_DIR}" VERBATIM)
set_property(TARGET ledgeline APPEND PROPERTY LINK_DEPENDS ${LEDGELINE_WEB_PAGE_TOOL} ${LEDGELINE_WEB_APP_FILES})

add_executable(ledgeline-node app/main.cpp)
target_link_libraries(ledgeline-node PRIVATE ledgeline_game ledgeline_host ledgeline_warnings)
target_link_options(ledgeline-node PRIVATE ${LEDGELINE_WEB_COMMON_LINK}
  -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  # node 20 would fetch() the wasm file as a web address; compiled at once it is read from the disk.
  -sWASM_ASYNC_COMPILATION=0
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/app/web/node-environment.js")
set_property(TARGET ledgeline-node APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/node-environment.js)

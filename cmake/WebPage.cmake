# The browser build's two programs from the same objects: the page (ledgeline.html, .js, .wasm
# and .data in build/web) and a node program that runs headless races on the real disk, so that
# a test can hold its result lines against the native build's.
set(LEDGELINE_WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(LEDGELINE_WEB_PAGE_FILES ${CMAKE_SOURCE_DIR}/app/web/shell.html ${CMAKE_SOURCE_DIR}/app/web/page.js)

set(LEDGELINE_WEB_COMMON_LINK
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sUSE_WEBGL2=1 -sFULL_ES3=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  # SDL's audio resumes the browser's audio context on the first touch through these; their
  # names begin with $, which the build's shell would read as variables, so they come from a file.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/app/web/library-functions.json)

# The fonts keep their desktop paths inside the page's file system; the levels go to /assets.
set(LEDGELINE_WEB_PRELOADS)
foreach(font ${LEDGELINE_WEB_FONTS})
  list(APPEND LEDGELINE_WEB_PRELOADS "SHELL:--preload-file ${font}@${font}")
endforeach()
list(APPEND LEDGELINE_WEB_PRELOADS "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/levels@/assets/levels")

# Compiled into the page itself: the linker would leave its exported functions out of a library.
target_sources(ledgeline PRIVATE ${CMAKE_SOURCE_DIR}/app/web/PageProbe.cpp)
set_source_files_properties(${CMAKE_SOURCE_DIR}/app/web/PageProbe.cpp PROPERTIES COMPILE_OPTIONS -Wno-dollar-in-identifier-extension)
set_target_properties(ledgeline PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_options(ledgeline PRIVATE ${LEDGELINE_WEB_COMMON_LINK}
  -sENVIRONMENT=web -sMINIFY_HTML=0 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall']"
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/app/web/shell.html"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/app/web/page.js"
  ${LEDGELINE_WEB_PRELOADS})
set_property(TARGET ledgeline APPEND PROPERTY LINK_DEPENDS ${LEDGELINE_WEB_PAGE_FILES} ${LEDGELINE_WEB_FONTS})

add_executable(ledgeline-node app/main.cpp)
target_link_libraries(ledgeline-node PRIVATE ledgeline_game ledgeline_desktop ledgeline_warnings)
target_link_options(ledgeline-node PRIVATE ${LEDGELINE_WEB_COMMON_LINK}
  -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  # node 20 would fetch() the wasm file as a web address; compiled at once it is read from the disk.
  -sWASM_ASYNC_COMPILATION=0
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/app/web/node-environment.js")
set_property(TARGET ledgeline-node APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/node-environment.js)

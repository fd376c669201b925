# Run as: cmake -DSETTINGS=<file> -P IncludePathGate.cmake
# Preprocesses one-line probes with exactly the include paths, definitions and options a library
# compiles with and hands on: every header in FORBIDDEN_HEADERS must stay unfound, and every one in
# REACHABLE_HEADERS must be found (or the check would pass on a broken command line).
# SETTINGS sets COMPILER, CXX_FLAGS, CXX_STANDARD_FLAG, INCLUDE_DIRECTORIES, COMPILE_DEFINITIONS,
# COMPILE_OPTIONS, FORBIDDEN_HEADERS, REACHABLE_HEADERS, LIBRARY and WORK_DIR.
include(${SETTINGS})

separate_arguments(compile_arguments UNIX_COMMAND "${CXX_FLAGS} ${CXX_STANDARD_FLAG}")
list(APPEND compile_arguments ${COMPILE_OPTIONS})
foreach(definition IN LISTS COMPILE_DEFINITIONS)
  if(NOT definition STREQUAL "")
    list(APPEND compile_arguments -D${definition})
  endif()
endforeach()
list(REMOVE_DUPLICATES INCLUDE_DIRECTORIES)
foreach(folder IN LISTS INCLUDE_DIRECTORIES)
  if(NOT folder STREQUAL "")
    list(APPEND compile_arguments -I${folder})
  endif()
endforeach()

# Sets found_in to the file that header (written between the given brackets) resolved to, or leaves
# it empty and sets compiler_said to the compiler's words.
function(preprocess_probe header opening closing)
  set(probe ${WORK_DIR}/probe.cpp)
  file(WRITE ${probe} "#include ${opening}${header}${closing}\n")
  execute_process(COMMAND ${COMPILER} ${compile_arguments} -E ${probe} -o ${WORK_DIR}/probe.i
                  RESULT_VARIABLE result ERROR_VARIABLE errors)
  set(found_in "" PARENT_SCOPE)
  set(compiler_said "${errors}" PARENT_SCOPE)
  if(result EQUAL 0)
    # The line marker on entering the header names the file it resolved to.
    string(REGEX REPLACE "([.+])" "\\\\\\1" header_pattern "${header}")
    file(STRINGS ${WORK_DIR}/probe.i entered REGEX "^# 1 \"[^\"]*/${header_pattern}\" 1")
    string(REGEX REPLACE "^# 1 \"([^\"]*)\".*" "\\1" found_in "${entered}")
    if(found_in STREQUAL "")
      set(found_in "a file the line markers do not name")
    endif()
    set(found_in "${found_in}" PARENT_SCOPE)
  endif()
endfunction()

file(MAKE_DIRECTORY ${WORK_DIR})
set(faults "")
foreach(header IN LISTS REACHABLE_HEADERS)
  preprocess_probe(${header} "\"" "\"")
  if(found_in STREQUAL "")
    string(APPEND faults "\"${header}\" should be found with ${LIBRARY}'s include paths but is not:\n${compiler_said}\n")
  endif()
endforeach()
foreach(header IN LISTS FORBIDDEN_HEADERS)
  preprocess_probe(${header} "<" ">")
  if(NOT found_in STREQUAL "")
    string(APPEND faults "<${header}> resolves with ${LIBRARY}'s include paths, to ${found_in}\n")
  elseif(NOT compiler_said MATCHES "${header}(: No such file|' file not found)")
    string(APPEND faults "<${header}> failed for another reason than not being found:\n${compiler_said}\n")
  endif()
endforeach()

if(faults)
  message(FATAL_ERROR "${faults}")
endif()
list(LENGTH FORBIDDEN_HEADERS forbidden_count)
message(STATUS "${LIBRARY}: none of the ${forbidden_count} forbidden headers resolves")

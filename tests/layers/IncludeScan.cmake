# Run as: cmake -DSETTINGS=<file> -P IncludeScan.cmake
# Fails naming every source under FOLDERS that includes a header matching one of FORBIDDEN
# (regular expressions for what follows the include's opening < or "). This catches what no
# include path can keep out: headers under /usr/include itself, such as <GLES3/gl3.h>.
# SETTINGS sets FOLDERS, EXCLUDED_FOLDERS (inside them, left out), FORBIDDEN and LAYER.
include(${SETTINGS})

set(sources "")
foreach(folder IN LISTS FOLDERS)
  if(NOT IS_DIRECTORY ${folder})
    message(FATAL_ERROR "${folder} is not a folder: the scan of ${LAYER} would see nothing there")
  endif()
  file(GLOB_RECURSE found ${folder}/*.h ${folder}/*.hpp ${folder}/*.inl ${folder}/*.cpp)
  list(APPEND sources ${found})
endforeach()
foreach(excluded IN LISTS EXCLUDED_FOLDERS)
  foreach(source IN LISTS sources)
    cmake_path(IS_PREFIX excluded ${source} NORMALIZE inside)
    if(inside)
      list(REMOVE_ITEM sources ${source})
    endif()
  endforeach()
endforeach()
if(NOT sources)
  message(FATAL_ERROR "no sources under ${FOLDERS}: the scan of ${LAYER} would see nothing")
endif()

list(JOIN FORBIDDEN "|" forbidden_alternatives)
set(faults "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${forbidden_alternatives})")
  foreach(line IN LISTS includes)
    string(STRIP "${line}" line)
    string(APPEND faults "  ${source}: ${line}\n")
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "${LAYER} must not include these headers:\n${faults}")
endif()
list(LENGTH sources source_count)
message(STATUS "${LAYER}: none of ${source_count} sources includes a forbidden header")

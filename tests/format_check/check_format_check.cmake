# Runs scripts/format-check.sh on a small tree it writes under WORK: first with
# one source of ours that breaks the style (and one outside our folders that
# must be ignored), then with that source fixed. The check must name exactly
# the broken file and fail, then pass, whatever the working directory.
#   cmake -DSCRIPT=<format-check.sh> -DSTYLE=<.clang-format> -DWORK=<dir> -P check_format_check.cmake
foreach(var SCRIPT STYLE WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} not given")
  endif()
endforeach()

set(tree "${WORK}/tree")
file(REMOVE_RECURSE "${tree}")
file(MAKE_DIRECTORY "${tree}/actors" "${tree}/gameplay" "${tree}/build")
configure_file("${STYLE}" "${tree}/.clang-format" COPYONLY)
file(WRITE "${tree}/actors/good.h" "#pragma once\n\nnamespace zx {\n\nint Good(int a, int b);\n\n}  // namespace zx\n")
set(broken "namespace zx {\nint   Bad( int a,int b ){return a+b;}\n}\n")
set(fixed "namespace zx {\nint Bad(int a, int b) { return a + b; }\n}  // namespace zx\n")
file(WRITE "${tree}/gameplay/bad.cpp" "${broken}")
# A build tree is none of our sources, however it looks.
file(WRITE "${tree}/build/generated.cpp" "${broken}")

execute_process(COMMAND "${SCRIPT}" "${tree}" WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "a misformatted file: expected exit 1, got ${rc}\n${out}${err}")
endif()
if(NOT err MATCHES "gameplay/bad.cpp")
  message(FATAL_ERROR "the misformatted file is not named:\n${err}")
endif()
if(err MATCHES "good.h" OR err MATCHES "generated.cpp")
  message(FATAL_ERROR "a file that is fine or not ours is named:\n${err}")
endif()
if(NOT err MATCHES "1 of 2 files differ")
  message(FATAL_ERROR "expected 1 of 2 files to differ:\n${err}")
endif()

file(WRITE "${tree}/gameplay/bad.cpp" "${fixed}")
execute_process(COMMAND "${SCRIPT}" "${tree}" WORKING_DIRECTORY "/"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a formatted tree: expected exit 0, got ${rc}\n${out}${err}")
endif()

# Nothing to check against is an error, not a pass.
file(REMOVE "${tree}/.clang-format")
execute_process(COMMAND "${SCRIPT}" "${tree}" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(rc EQUAL 0)
  message(FATAL_ERROR "a tree without .clang-format passed")
endif()
message(STATUS "format check: fails on the broken file only, passes once it is fixed")

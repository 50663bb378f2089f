# Run as a script after a GoogleTest executable is linked:
#   cmake -DRZ_EXE=<program> -DRZ_OUT=<file> -DRZ_DIR=<working folder> -P GTestSuites.cmake
# Lists the program's tests and writes RZ_OUT, a CTest file registering one test per
# suite (the program run with --gtest_filter=Suite.*). A suite's tests share one
# process: a sanitized program's start and leak check cost more than most tests, so
# a process per test case spent most of the test run starting and ending programs.
# The environment of the run is RZ_ENV (joined by "|").
string(REPLACE "|" ";" _env "${RZ_ENV}")
foreach(_entry IN LISTS _env)
  if(_entry MATCHES "^([^=]+)=(.*)$")
    set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
  endif()
endforeach()
execute_process(COMMAND ${RZ_EXE} --gtest_list_tests
                WORKING_DIRECTORY ${RZ_DIR}
                OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  file(REMOVE ${RZ_OUT})
  message(FATAL_ERROR "${RZ_EXE} --gtest_list_tests failed (${_rc}):\n${_out}${_err}")
endif()
set(_text "")
string(REPLACE "\n" ";" _lines "${_out}")
foreach(_line IN LISTS _lines)
  # Suite lines start in the first column and end with '.', perhaps followed by a
  # comment naming the type parameter; test lines are indented.
  if(_line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(_suite "${CMAKE_MATCH_1}")
    string(APPEND _text
      "add_test([=[${_suite}]=] [==[${RZ_EXE}]==] [==[--gtest_filter=${_suite}.*]==])\n"
      "set_tests_properties([=[${_suite}]=] PROPERTIES WORKING_DIRECTORY [==[${RZ_DIR}]==]"
      " TIMEOUT 900 ENVIRONMENT [==[${_env}]==])\n")
  endif()
endforeach()
file(WRITE ${RZ_OUT}.tmp "${_text}")
file(RENAME ${RZ_OUT}.tmp ${RZ_OUT})

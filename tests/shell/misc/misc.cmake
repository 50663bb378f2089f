# Tests of the shell services: touch queue and speed, relay queue, script globals.
target_sources(test_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_TouchSpeed.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CRelayEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_LuaGlobalFunctions.cpp)
target_include_directories(test_shell PRIVATE ${CMAKE_SOURCE_DIR}/tests/shell/lua)

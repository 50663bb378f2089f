# Tests of the shell systems: the variable store, the reflect system.
target_sources(test_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CVariableSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CReflectSystem.cpp)

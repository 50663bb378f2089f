# Script engine interface and handler entries.
target_sources(test_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCScriptSupport.cpp)

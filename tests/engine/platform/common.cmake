# Console output and the engine log hook.
target_sources(test_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCCommon.cpp)

target_sources(test_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCScheduler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCSchedulerOrder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCSchedulerScriptHandlerEntry.cpp)

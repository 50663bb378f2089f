# Scheduler under random changes made from its own callbacks.
target_sources(test_engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_CCSchedulerRandom.cpp)

# Tests of the framework base: log, lock, allocator, singleton, strings.
target_sources(test_framework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_VxLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_StringT.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CVxMemery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_LockSingleton.cpp)
target_sources(test_framework PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_CVxThread.cpp)
target_sources(test_framework PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_VxEvent.cpp)
target_sources(test_framework PRIVATE ${CMAKE_SOURCE_DIR}/tests/common/FrameworkEnvironment.cpp)

target_sources(test_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_CEnvRelay.cpp)
target_sources(test_platform PRIVATE ${CMAKE_SOURCE_DIR}/tests/common/FrameworkEnvironment.cpp)

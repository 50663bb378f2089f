# Host configuration and the platform file utilities.
target_sources(test_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCFileUtilsLinux.cpp)

# Tests of the directory utilities.
target_sources(test_framework PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_DirUtils.cpp)

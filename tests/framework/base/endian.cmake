# Tests of the little-endian helpers.
target_sources(test_framework PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_VxEndian.cpp)

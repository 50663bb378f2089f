# Tests of the codecs, digests and directory utilities.
target_sources(test_framework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_BlockLZ.cpp)

# Byte-order reads.
target_sources(test_engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_ccEndian.cpp)

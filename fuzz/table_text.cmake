# Text-table reader of the rztabledb tool fed with fuzzed text (first byte: key check).
rz_add_fuzzer(table_text ${CMAKE_CURRENT_LIST_DIR}/fuzz_table_text.cpp rztabledbbuild)

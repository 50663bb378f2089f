# Fuzz target of the platform's reflect handlers over the scripts' payloads.
rz_add_fuzzer(reflect_payloads ${CMAKE_CURRENT_LIST_DIR}/fuzz_reflect_payloads.cpp rozplatform)

# Fuzz target of the zip extractor (extraction and listing of untrusted archives).
rz_add_fuzzer(zip ${CMAKE_CURRENT_LIST_DIR}/fuzz_zip.cpp vxframework)

# Property lists: XML (SAX builder and plist reader) and binary.
rz_add_fuzzer(plist_xml ${CMAKE_CURRENT_LIST_DIR}/fuzz_plist_xml.cpp e2d)
rz_add_fuzzer(plist_binary ${CMAKE_CURRENT_LIST_DIR}/fuzz_plist_binary.cpp e2d)

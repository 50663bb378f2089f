# Fuzz target of the XML document parser, printer and depth scan.
rz_add_fuzzer(xml ${CMAKE_CURRENT_LIST_DIR}/fuzz_xml.cpp vxframework)
target_link_libraries(xml PRIVATE vxframework_internal)

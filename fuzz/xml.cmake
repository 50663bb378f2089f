# Fuzz target of the XML document parser (against the library's reading), printer and depth scan.
rz_add_fuzzer(xml ${CMAKE_CURRENT_LIST_DIR}/fuzz_xml.cpp vxframework)
target_link_libraries(xml PRIVATE vxframework_internal)
target_include_directories(xml PRIVATE ${CMAKE_SOURCE_DIR}/tests/common ${RAPIDXML_INCLUDE_DIR})

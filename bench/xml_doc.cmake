# XML documents: parse and print through the owned tree against rapidxml alone.
rz_add_bench(bench_xml_doc SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_xml_doc.cpp LIBS vxframework)
target_include_directories(bench_xml_doc PRIVATE ${RAPIDXML_INCLUDE_DIR})

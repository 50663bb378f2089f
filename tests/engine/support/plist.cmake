# Property lists: SAX builder, XML and binary reader, writer.
target_sources(test_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCPlist.cpp)

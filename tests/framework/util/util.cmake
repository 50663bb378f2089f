# Tests of XML documents, the zip extractor, the utility service and string resources.
target_sources(test_framework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CVxXmlDoc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_VxZipExtract.cpp)
target_include_directories(test_framework PRIVATE ${RAPIDXML_INCLUDE_DIR})

# Tests of XML documents, the zip extractor, the utility service and string resources.
target_sources(test_framework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CVxXmlDoc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_VxZipExtract.cpp)
target_include_directories(test_framework PRIVATE ${RAPIDXML_INCLUDE_DIR})

# The utility service and the package manager are process-wide singletons: own executable.
rz_add_test_exe(test_util vxframework rzpackbuild)
target_link_libraries(test_util PRIVATE vxframework_internal)
target_include_directories(test_util PRIVATE ${CMAKE_SOURCE_DIR}/tests/framework)
target_sources(test_util PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CVxUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CVxStrRes.cpp)

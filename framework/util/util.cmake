# Utility service, string resources, XML documents and the zip extractor.
target_sources(vxframework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/VxClock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VxScramble.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CVxXmlNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CVxXmlDoc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VxXmlText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VxAtomicFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VxZipExtract.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VxZipEntry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VxZipTarget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VxZipList.cpp)
target_include_directories(vxframework PRIVATE ${RAPIDXML_INCLUDE_DIR})
target_link_libraries(vxframework PUBLIC PkgConfig::MINIZIP)
target_sources(vxframework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CVxUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CVxStrRes.cpp)

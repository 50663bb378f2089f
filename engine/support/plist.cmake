# Property lists: the SAX reader over tinyxml2 and the dictionary builder, the
# XML (its own scanner) and binary plist reader, the XML plist writer and atomic file replacement.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCSAXParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCDictMaker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCPlistReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCPlistXmlReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCPlistXmlScanner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCPlistBinaryReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCPlistWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCAtomicFile.cpp)
target_link_libraries(e2d PUBLIC PkgConfig::TINYXML2)

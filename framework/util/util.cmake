# Utility service, string resources, XML documents and the zip extractor.
target_sources(vxframework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/VxClock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VxScramble.cpp)

# Reference counting, autorelease pools, containers, strings, boxed values and the visitor.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ccMisuse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCAutoreleasePool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ccCArray.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCArray.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCDictionary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCString.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCSet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCValue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCDataVisitor.cpp)

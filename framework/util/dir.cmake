# Directory utilities: single operations, walking, emptying and merging trees.
target_sources(vxframework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/VxDirIterator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VxDirUtils.cpp)

# The package builder and the rzpack tool.
target_sources(test_tools PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_PackBuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_RzpackTool.cpp)

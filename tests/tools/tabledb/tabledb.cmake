# The table-file builder and the rztabledb tool.
target_sources(test_tools PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CTableBuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_RztabledbTool.cpp)

# The tools' file helpers.
target_sources(test_tools PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_ToolFile.cpp)

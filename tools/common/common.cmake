# File helpers shared by the package and table-file builders and their tools.
add_library(rztoolfile STATIC ${CMAKE_CURRENT_LIST_DIR}/ToolFile.cpp)
target_include_directories(rztoolfile PUBLIC ${CMAKE_CURRENT_LIST_DIR})

# Package builder: the writer library used by tests and the rzpack command-line tool.
add_library(rzpackbuild STATIC ${CMAKE_CURRENT_LIST_DIR}/CPackBuilder.cpp)
target_include_directories(rzpackbuild PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(rzpackbuild PUBLIC vxframework rztoolfile)

add_executable(rzpack ${CMAKE_CURRENT_LIST_DIR}/rzpack.cpp)
target_link_libraries(rzpack PRIVATE rzpackbuild)

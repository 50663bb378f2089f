# Table-file builder: the writer library used by tests and the rztabledb tool.
add_library(rztabledbbuild STATIC ${CMAKE_CURRENT_LIST_DIR}/CTableBuilder.cpp)
target_include_directories(rztabledbbuild PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(rztabledbbuild PUBLIC vxframework rztoolfile)

add_executable(rztabledb ${CMAKE_CURRENT_LIST_DIR}/rztabledb.cpp)
target_link_libraries(rztabledb PRIVATE rztabledbbuild)

# The binding module of the script proxies and extended widgets, and their table-view glue.
target_sources(rozbindings PRIVATE ${CMAKE_CURRENT_LIST_DIR}/EngineExtends.cpp)

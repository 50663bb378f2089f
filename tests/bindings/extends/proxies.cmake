# The script proxies, driven from C++ with Lua handlers stored as the bindings store them.
target_sources(test_bindings_extends PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_ScriptProxies.cpp)
target_sources(test_bindings_extends PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_CCBLayerProxy.cpp)
target_sources(test_bindings_extends PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_CCBLoaderProxies.cpp)
target_link_libraries(test_bindings_extends PRIVATE rzccbwriter)

# test_bindings_extends: the framework's extended widgets, the table-view proxy and
# the script glue, driven from C++ in a running scene on an offscreen EGL view with
# touches injected; Lua handlers are stored as the bindings store them. Its own
# executable: the director and the script engine are process-wide.
rz_add_test_exe(test_bindings_extends rozbindings e2d_glcount)
target_sources(test_bindings_extends PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CShieldingLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCScrollViewEx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_LuaCCTableViewProxy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_TableViewScriptGlue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCTableViewEx.cpp)
# The extension module's registration read back from its generated unit.
target_sources(test_bindings_extends PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_EngineExtendsRegistration.cpp)
target_compile_definitions(test_bindings_extends PRIVATE RZ_EXTENDS_BINDING="${CMAKE_BINARY_DIR}/bindings/EngineExtends.cpp")

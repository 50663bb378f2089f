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
# test_bindings_extends_lua: the extension module's Lua suites (lua/), run by the core
# module's host with both modules open; the core suites' harness and helpers are
# copied beside them.
rz_add_test_exe(test_bindings_extends_lua rozbindings)
target_sources(test_bindings_extends_lua PRIVATE
  ${CMAKE_SOURCE_DIR}/tests/bindings/core/EngineBindingHost.cpp
  ${CMAKE_SOURCE_DIR}/tests/bindings/core/AudioHarness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_EngineExtendsSuite.cpp)
target_include_directories(test_bindings_extends_lua PRIVATE ${CMAKE_SOURCE_DIR}/tests/bindings/core)
target_link_libraries(test_bindings_extends_lua PRIVATE rzccbwriter)
target_compile_definitions(test_bindings_extends_lua PRIVATE RZ_LUA_SUITE_DIR="extends_lua"
  RZ_SAMPLE_BUNDLE="${CMAKE_SOURCE_DIR}/samples/bundle/")
file(GLOB _rz_extends_lua CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_LIST_DIR}/lua ${CMAKE_CURRENT_LIST_DIR}/lua/*.lua)
foreach(_f ${_rz_extends_lua})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/lua/${_f} ${CMAKE_CURRENT_BINARY_DIR}/extends_lua/${_f} COPYONLY)
endforeach()
file(GLOB _rz_core_lua_lib CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/tests/bindings/core/lua
     ${CMAKE_SOURCE_DIR}/tests/bindings/core/lua/lib/*.lua)
foreach(_f ${_rz_core_lua_lib} harness.lua)
  configure_file(${CMAKE_SOURCE_DIR}/tests/bindings/core/lua/${_f} ${CMAKE_CURRENT_BINARY_DIR}/extends_lua/${_f} COPYONLY)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/tests/common/lua/cases.lua ${CMAKE_CURRENT_BINARY_DIR}/extends_lua/common/cases.lua COPYONLY)

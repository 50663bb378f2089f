# test_shell_api: the framework's script API (its own executable: the tests create and
# release the shell's singletons). The Lua test scripts in lua/ are copied beside the
# executable, where the harness finds them.
rz_add_test_exe(test_shell_api rozshell rzpackbuild rztabledbbuild)
target_sources(test_shell_api PRIVATE
  ${CMAKE_SOURCE_DIR}/tests/common/FrameworkEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LuaApiHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_LuaApiSuite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_LuaApiEndToEnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_LuaApiReload.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_LuaApiTypeOrder.cpp)
# The generated binding, whose type registrations a test reads back.
target_compile_definitions(test_shell_api PRIVATE
  RZ_LUAEXPORT_BINDING="${CMAKE_BINARY_DIR}/shell/LuaExportBinding.cpp")
target_include_directories(test_shell_api PRIVATE
  ${CMAKE_SOURCE_DIR}/tests/framework/net ${CMAKE_SOURCE_DIR}/tests/framework/http
  ${CMAKE_SOURCE_DIR}/tests/framework/db ${CMAKE_SOURCE_DIR}/tests/shell/root)
file(GLOB _rz_api_lua ${CMAKE_CURRENT_LIST_DIR}/lua/*.lua)
foreach(_f ${_rz_api_lua})
  get_filename_component(_n ${_f} NAME)
  configure_file(${_f} ${CMAKE_CURRENT_BINARY_DIR}/api_lua/${_n} COPYONLY)
endforeach()
# The harness part every Lua suite folder shares, run before the folder's own.
configure_file(${CMAKE_SOURCE_DIR}/tests/common/lua/cases.lua ${CMAKE_CURRENT_BINARY_DIR}/api_lua/common/cases.lua COPYONLY)

# test_bindings_core: the engine's core binding module, opened by the shell's Lua stack
# on a headless director. Every Lua file in lua/ but the harness is one family's
# suite and one CTest case; the files are copied beside the executable.
rz_add_test_exe(test_bindings_core rozbindings)
target_sources(test_bindings_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EngineBindingHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioHarness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_EngineBindingSuite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_EngineBindingTypeOrder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_EngineBindingRegistration.cpp)
# The generated module, whose type registrations a test reads back, and their order.
target_compile_definitions(test_bindings_core PRIVATE
  RZ_ENGINE_BINDING="${CMAKE_BINARY_DIR}/bindings/EngineBinding.cpp"
  RZ_ENGINE_TYPES="${CMAKE_SOURCE_DIR}/bindings/core/EngineTypes.cmake"
  RZ_SAMPLE_BUNDLE="${CMAKE_SOURCE_DIR}/samples/bundle/")
# Helpers the suites load live in lua/lib/ (no suite of their own).
file(GLOB_RECURSE _rz_core_lua CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_LIST_DIR}/lua
     ${CMAKE_CURRENT_LIST_DIR}/lua/*.lua)
foreach(_f ${_rz_core_lua})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/lua/${_f} ${CMAKE_CURRENT_BINARY_DIR}/core_lua/${_f} COPYONLY)
endforeach()
# The harness part every Lua suite folder shares, run before the folder's own.
configure_file(${CMAKE_SOURCE_DIR}/tests/common/lua/cases.lua ${CMAKE_CURRENT_BINARY_DIR}/core_lua/common/cases.lua COPYONLY)

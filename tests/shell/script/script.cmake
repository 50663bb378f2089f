# Tests of the engine's Lua support: stack, engine events, registry functions, loader.
target_sources(test_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCLuaStack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCLuaEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_LuaLayerEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_tolua_fix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCLuaModuleLoader.cpp)

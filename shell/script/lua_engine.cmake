# The engine's Lua support: the Lua stack and engine, the registry mapping functions,
# the references scripts hold of engine objects, and the engine's module loader.
target_sources(rozshell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/tolua_fix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tolua_references.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LuaGlobals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LuaErrorReport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCLuaValue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCLuaStack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCLuaModuleLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCLuaEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCLuaEngineNodeEvents.cpp)
include(ToluaBinding)
target_link_libraries(rozshell PUBLIC ${TOLUA_LIBRARY} PkgConfig::LUA51)

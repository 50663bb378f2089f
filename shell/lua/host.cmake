# The Lua host: state preparation, package searcher, fenv, module opening, callables.
target_sources(rozshell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CVxLua.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LuaPackageSearcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LuaHostModules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LuaFenv.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CallableLua.cpp)

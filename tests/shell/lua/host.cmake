# Tests of the Lua host over real packages: searcher, protected call, entry points, callables.
target_sources(test_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CVxLua.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_LuaPackageSearcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CallableLua.cpp)
target_link_libraries(test_shell PRIVATE rzpackbuild)
target_include_directories(test_shell PRIVATE ${CMAKE_SOURCE_DIR}/tests/framework/package)

# Tests of the extra Lua modules: xml, base64 and struct.
target_sources(test_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_LuaXml.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_LuaBase64.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_LuaStruct.cpp)

# The extra Lua modules of the main state: xml (with its tokenizer), base64 and struct,
# and the Debian-packaged C modules the host opens beside them.
target_sources(rozshell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LuaXmlTokenizer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LuaXml.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LuaBase64.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LuaStruct.cpp)
pkg_check_modules(LUA51_MODULES REQUIRED IMPORTED_TARGET
  lua5.1-bitop lua5.1-cjson lua5.1-lpeg lua5.1-socket lua5.1-mime)
target_link_libraries(rozshell PUBLIC PkgConfig::LUA51_MODULES)

# The script proxies: the text-field delegate proxy and the scripts' shader programs.
target_sources(rozbindings PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LuaProxySupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTextFieldDelegateProxy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCGLProgramProxy.cpp)

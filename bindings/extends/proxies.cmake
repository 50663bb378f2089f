# The script proxies: the text-field delegate proxy, the scripts' shader programs, the
# scene-file layer proxy and the Lua class names by exact type.
target_sources(rozbindings PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LuaProxySupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTextFieldDelegateProxy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCGLProgramProxy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCBLayerProxy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LuaTypeNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCNodeLoaderLibraryProxy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCBAnimationManagerDelegateProxy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCBLayerLoaderProxy.cpp)

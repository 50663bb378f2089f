# Sharing glue: micro-blog and WeChat, over stand-ins of their client libraries.
target_sources(rozplatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CShareClients.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CSinaWeiboDelegate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CWeixinMgr.cpp)

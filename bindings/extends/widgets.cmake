# The framework's extended widgets: the touch shield, the paging table view with its
# cell, the extended scroll view, the table-view script proxy and the script glue.
target_sources(rozbindings PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CShieldingLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScrollViewSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCScrollViewEx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LuaCCTableViewProxy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LuaTableViewGlue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableViewScriptGlue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTableViewEx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTableViewExTouch.cpp)

# The script engine interface, its manager and the handler entries.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCScriptSupport.cpp)

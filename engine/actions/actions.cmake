# The action base classes and the action manager.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCAction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCFollow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCActionManager.cpp)

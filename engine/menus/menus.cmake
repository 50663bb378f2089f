# Menus: the menu with its touch tracking and alignments, and its items.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCMenuAlign.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCMenuItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCMenuItemSprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCMenuItemToggle.cpp)

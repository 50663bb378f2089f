# Scene transitions: the base and its oriented form, then one family per file.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCTransition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTransitionZoom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTransitionMoveIn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTransitionSlideIn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTransitionFlip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTransitionFade.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTransitionTiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTransitionProgress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTransitionPageTurn.cpp)

# The action base classes and the action manager; interval, instant, call-back,
# property, frame-animation, easing, tween and progress-timer actions.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCAction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCFollow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCSpeed.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCActionManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCActionInterval.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCActionComposite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCActionRepeat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCActionInstant.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCActionCallFunc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCActionTransform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCActionMove.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCActionAppearance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCAnimate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCActionEase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCActionTween.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCActionProgressTimer.cpp)

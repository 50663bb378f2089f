target_sources(test_engine_scene PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCActionManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCAction.cpp)
target_sources(test_engine_scene PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCActionInterval.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCActionProperties.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCActionEase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCActionCallFunc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCActionTween.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCActionTrace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCActionDirect.cpp)
# Frame animation, flips and the progress timer actions need sprites, which need GL.
target_sources(test_engine_sprites PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCAnimate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCActionProgressTimer.cpp)

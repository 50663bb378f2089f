# Scene files: the ".ccbi" reader, its values, keyframes and timelines, the document's
# animation manager, the interfaces to the owner, the node-loader base and library.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCBValue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCBAnimatedValue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCBKeyframe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCBSequence.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCBNodeTimelines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCBRelativePositioning.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCBAnimationManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCBAnimationManagerPlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCBKeyframeActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCBTimelineActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCBFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCNodeLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCNodeLoaderGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCNodeLoaderAppearance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCNodeLoaderCallbacks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCNodeLoaderHandlers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCBFileLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCNodeLoaderLibrary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCBBitReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCBReader.cpp)

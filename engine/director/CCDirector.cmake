# The director: scene stack, main loop, projection.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCDirector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCDirectorScenes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCDirectorFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCDirectorProjection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCDirectorView.cpp)

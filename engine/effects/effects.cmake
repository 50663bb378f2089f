# Grids (the capture framebuffer and the two meshes) and the grid effects.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCGrabber.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCActionGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCActionGrid3D.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCActionTiledGrid.cpp)

# The scene graph: nodes, scenes, cameras, components and colour nodes.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCNodeTransform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCCamera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCComponent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCComponentContainer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCNodeRGBA.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ccRGBACascade.cpp)

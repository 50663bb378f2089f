# Layers: input-taking layers, colour and gradient layers, the multiplex.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCLayerColor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCLayerMultiplex.cpp)

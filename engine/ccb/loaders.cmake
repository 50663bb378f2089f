# The stock class loaders of the scene files, one family a file.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCLayerLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCSpriteLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCLabelLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCMenuItemLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCControlLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCScrollViewLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCParticleSystemQuadLoader.cpp)

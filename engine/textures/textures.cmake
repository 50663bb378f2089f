# Textures: the texture object, PVR and ETC1 files, the texture cache with its
# loader thread, and the quad atlas.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCTexture2D.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTexture2DConvert.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTexture2DText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTexturePVR.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTexturePVRParse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ccETC1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextureETC.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTextureLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTextureCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTextureCacheAsync.cpp)
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCTextureAtlas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTextureAtlasGL.cpp)

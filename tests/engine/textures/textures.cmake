# test_engine_textures: textures, PVR and ETC1 files, the texture cache with its
# loader thread and the quad atlas, drawn on an offscreen EGL view and read back.
# Its own executable: process-wide texture settings, and the GL call counter.
rz_add_test_exe(test_engine_textures e2d e2d_glcount)
target_sources(test_engine_textures PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_ccETC1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCTexturePVR.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCTexture2D.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCTextureCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCTextureAtlas.cpp)

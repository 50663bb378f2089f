# test_engine_sprites: sprite frames, sprites, batch nodes, the sprite-frame and
# animation caches, the atlas node and char-map label, the director's statistics,
# drawn on an offscreen EGL view and read back. Its own executable: process-wide
# caches, the sprite-create delegate and the GL call counter.
rz_add_test_exe(test_engine_sprites e2d e2d_glcount)
target_sources(test_engine_sprites PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCSpriteFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCSprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCSpriteBatchNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCSpriteBatchNodeTree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCSpriteFrameCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCAnimation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_SpriteScene.cpp)

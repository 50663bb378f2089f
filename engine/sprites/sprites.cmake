# Sprites: frames, the sprite node, batch nodes, the sprite-frame cache with its
# sheet reader, animations and their cache, the atlas node.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCSpriteFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCSprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCSpriteNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCSpriteBatchNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCSpriteBatchNodeOrder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCSpriteSheetReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCSpriteFrameCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCAnimation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCAnimationCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCAtlasNode.cpp)

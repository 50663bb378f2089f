# Tile maps: the TMX reader, tiled map, layers and object groups, and the TGA tile map.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCTMXXMLParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTMXObjectGroup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTMXLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTMXTiledMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTileMapAtlas.cpp)

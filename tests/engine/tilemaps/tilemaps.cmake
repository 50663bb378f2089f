# test_engine_tilemaps: the TMX reader, layers and maps, and the TGA tile map, drawn
# on an offscreen EGL view and read back. Its own executable: the texture cache
# and the file utilities' search path are process-wide.
rz_add_test_exe(test_engine_tilemaps e2d e2d_glcount)
target_sources(test_engine_tilemaps PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCTMXXMLParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCTMXLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCTMXTiledMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCTileMapAtlas.cpp)

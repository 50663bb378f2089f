# The char-map label joins the sprite executable (it draws through the sprite
# fixtures), the default label font the texture executable.
target_sources(test_engine_sprites PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_CCLabelAtlas.cpp)
target_sources(test_engine_textures PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_CCLabelTTFDefaultFont.cpp)

# The char-map label over the atlas node.
target_sources(e2d PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CCLabelAtlas.cpp)

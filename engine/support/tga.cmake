# TGA images: the map images of the TGA tile map.
target_sources(e2d PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CCTGAImage.cpp)

# Tile maps: the TMX map description reader and the TGA reader behind the TGA tile map.
rz_add_fuzzer(tmx ${CMAKE_CURRENT_LIST_DIR}/fuzz_tmx.cpp e2d)
rz_add_fuzzer(tga ${CMAKE_CURRENT_LIST_DIR}/fuzz_tga.cpp e2d)

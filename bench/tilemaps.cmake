# Tile maps: loading a 256 x 256 map of four zlib layers against decoding its tile
# data alone, and drawing a scrolling 60 x 40 tile view of it against a raw GLES2
# loop drawing the same quads.
rz_add_bench(bench_tilemaps SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_tilemaps.cpp LIBS e2d)

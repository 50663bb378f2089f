# Textures: addImage of 200 PNGs (synchronous and through the loader thread)
# against libpng + glTexImage2D, and the CPU ETC1 decoder against memcpy.
rz_add_bench(bench_textures SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_textures.cpp LIBS e2d)

# Sprites on the offscreen EGL view: 10,000 moving sprites of one sheet in a batch
# node against a raw GLES2 loop streaming the same quads, and the same sprites
# drawing themselves.
rz_add_bench(bench_sprites SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_sprites.cpp LIBS e2d e2d_glcount)

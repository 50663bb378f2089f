# Audio: a burst of effects through the facade against bare alSourcePlay calls, and
# decoding a 3-minute Ogg file against sf_readf_short alone.
rz_add_bench(bench_audio SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_audio.cpp LIBS e2d)

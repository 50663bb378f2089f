# Engine resources: PNG decoding through CCImage against libpng alone, and a
# 1 MB sprite-sheet plist (XML and binary) into a dictionary against tinyxml2 alone.
rz_add_bench(bench_image SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_image.cpp LIBS e2d)
rz_add_bench(bench_plist SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_plist.cpp LIBS e2d)

# The scene-file writer (header only) and the documents the tests, fuzz seeds,
# benchmarks and the sample share; included as "ccb/CCBFileWriter.h".
add_library(rzccbwriter INTERFACE)
target_include_directories(rzccbwriter INTERFACE ${CMAKE_CURRENT_LIST_DIR}/..)
# The fuzz seeds of the scene-file reader: gen_ccb_seeds fuzz/corpus/ccb_reader
add_executable(gen_ccb_seeds ${CMAKE_CURRENT_LIST_DIR}/gen_ccb_seeds.cpp)
target_link_libraries(gen_ccb_seeds PRIVATE rzccbwriter)
# The sample gallery's scene file: gen_gallery_scene samples/bundle/ccb (the files in
# the bundle are checked against it by the tools' tests).
add_executable(gen_gallery_scene ${CMAKE_CURRENT_LIST_DIR}/gen_gallery_scene.cpp)
target_link_libraries(gen_gallery_scene PRIVATE rzccbwriter)

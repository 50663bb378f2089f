# The scene-file writer's bytes against the format's literal examples.
target_sources(test_tools PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_CCBFileWriter.cpp)
# The fuzz seeds of the scene-file reader: gen_ccb_seeds fuzz/corpus/ccb_reader
add_executable(gen_ccb_seeds ${CMAKE_CURRENT_LIST_DIR}/gen_ccb_seeds.cpp)
target_include_directories(gen_ccb_seeds PRIVATE ${CMAKE_SOURCE_DIR}/tests/tools)
# The sample gallery's scene file: gen_gallery_scene samples/bundle/ccb; the files in
# the bundle are checked against it.
target_sources(test_tools PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_GalleryScene.cpp)
target_compile_definitions(test_tools PRIVATE RZ_SAMPLE_CCB_DIR="${CMAKE_SOURCE_DIR}/samples/bundle/ccb")
add_executable(gen_gallery_scene ${CMAKE_CURRENT_LIST_DIR}/gen_gallery_scene.cpp)
target_include_directories(gen_gallery_scene PRIVATE ${CMAKE_SOURCE_DIR}/tests/tools)

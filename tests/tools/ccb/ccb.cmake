# The scene-file writer's bytes against the format's literal examples, and the sample
# bundle's scene files against the documents gen_gallery_scene writes.
target_sources(test_tools PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_CCBFileWriter.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/test_GalleryScene.cpp)
target_link_libraries(test_tools PRIVATE rzccbwriter)
target_compile_definitions(test_tools PRIVATE RZ_SAMPLE_CCB_DIR="${CMAKE_SOURCE_DIR}/samples/bundle/ccb")

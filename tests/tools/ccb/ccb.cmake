# The scene-file writer's bytes against the format's literal examples.
target_sources(test_tools PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_CCBFileWriter.cpp)
# The fuzz seeds of the scene-file reader: gen_ccb_seeds fuzz/corpus/ccb_reader
add_executable(gen_ccb_seeds ${CMAKE_CURRENT_LIST_DIR}/gen_ccb_seeds.cpp)
target_include_directories(gen_ccb_seeds PRIVATE ${CMAKE_SOURCE_DIR}/tests/tools)

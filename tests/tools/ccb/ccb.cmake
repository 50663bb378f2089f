# The scene-file writer's bytes against the format's literal examples.
target_sources(test_tools PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_CCBFileWriter.cpp)

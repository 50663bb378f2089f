# Registries re-entered from delegates' destructors.
target_sources(test_engine_scene PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_InputReentry.cpp)

# The render texture runs with the grids' executable (a director on a GL view).
target_sources(test_engine_effects PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_CCRenderTexture.cpp)

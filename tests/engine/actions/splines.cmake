# Spline and camera actions: no GL needed.
target_sources(test_engine_scene PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_CCActionSpline.cpp)

# Geometry, affine transforms, brace text forms and polyline widening.
target_sources(test_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCGeometry.cpp)

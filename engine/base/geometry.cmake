# Geometry: points, sizes, rectangles, point functions, affine transforms,
# brace text forms, polyline widening, next power of two and wall-clock time.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCPointExtension.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCAffineTransform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCGeometryText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ccVertex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ccUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCTime.cpp)

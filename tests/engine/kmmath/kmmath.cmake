target_sources(test_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_kmMat4.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_kmGLMatrix.cpp)

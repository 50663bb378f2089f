target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/kmUtility.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kmVec3.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kmVec4.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kmMat4.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kmMat4Stack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kmGLMatrix.cpp)

# Camera actions: the orbit of a node's camera eye.
target_sources(e2d PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CCActionCamera.cpp)

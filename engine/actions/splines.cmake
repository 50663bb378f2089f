# Cardinal splines: the control-point array and the segment point.
target_sources(e2d PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CCActionCatmullRom.cpp)

# The application object and the frame clocks that call its tick.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCApplication.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCFrameClock.cpp)

target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCTimer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCScheduler.cpp)

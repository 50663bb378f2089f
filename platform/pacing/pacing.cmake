# The engine application and its frame pacing of logic ticks and drawing.
target_sources(rozplatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CFramePacer.cpp)
target_sources(rozplatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AppDelegate.cpp)

# The crash handler on the fatal signals.
target_sources(rozplatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SignalHandler.cpp)

# The shell facade and its init record.
target_sources(rozplatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CEnvRelay.cpp)

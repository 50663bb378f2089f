# The reflect handlers the scripts call.
target_sources(rozplatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PlatformReflects.cpp)

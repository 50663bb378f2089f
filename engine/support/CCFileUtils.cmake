# File utilities: the shared search logic and zip members through minizip (the
# platform class is in engine/platform).
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCFileUtils.cpp)
target_link_libraries(e2d PUBLIC PkgConfig::MINIZIP)

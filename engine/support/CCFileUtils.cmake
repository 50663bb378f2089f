# File utilities: the shared search logic, zip members through minizip, and the
# plain-disk stand-in platform class.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCFileUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCFileUtilsDefault.cpp)
target_link_libraries(e2d PUBLIC PkgConfig::MINIZIP)

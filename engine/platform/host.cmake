# Host glue: the host configuration (directories, idiom, scale, language) and
# the platform file utilities over it.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCHostConfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCFileUtilsLinux.cpp)

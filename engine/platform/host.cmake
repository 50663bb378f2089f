# Host glue: the host configuration (directories, idiom, scale, language), the
# platform file utilities and the durable defaults store over it.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCHostConfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCFileUtilsLinux.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCDefaultsStore.cpp)

# Console output and the engine log hook.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCCommon.cpp)

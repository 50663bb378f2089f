# User defaults over the host's durable defaults store.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCUserDefault.cpp)

# The scheduler, its timers and entry pools.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCTimer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCSchedulerPool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCScheduler.cpp)
# The frame's walks are short hot loops whose speed otherwise swings by 10-15% with
# where the link happens to place them: align them.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/CCScheduler.cpp PROPERTIES
                              COMPILE_OPTIONS "-falign-functions=64;-falign-loops=32")
endif()

# The director's statistics labels.
target_sources(e2d PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CCDirectorStats.cpp)

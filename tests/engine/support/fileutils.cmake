# The engine's file utilities: plain-disk reads, the framework hook, the search order
# and the create-from-file constructors of strings, arrays and dictionaries.
target_sources(test_engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_CCFileUtils.cpp)

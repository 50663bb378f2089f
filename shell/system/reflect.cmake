# The script-to-platform reflect system.
target_sources(rozshell PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CReflectSystem.cpp)

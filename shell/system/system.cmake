# Shell systems: the variable store.
target_sources(rozshell PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CVariableSystem.cpp)

# The engine's core binding module.
target_sources(rozbindings PRIVATE ${CMAKE_CURRENT_LIST_DIR}/EngineBinding.cpp)

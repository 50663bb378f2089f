# The shell root: start-up and release orders, the logic tick and reload, the engine error sink.
target_sources(rozshell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CEnvRoot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CEnvRootTick.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EnvErrorSink.cpp)

# test_shell_root: the shell root in its own executable (it owns every shell service
# and the process-wide engine log hook): start-up, pacing, tick, reload, end to end.
rz_add_test_exe(test_shell_root rozshell rzpackbuild rztabledbbuild)
target_sources(test_shell_root PRIVATE
  ${CMAKE_SOURCE_DIR}/tests/common/FrameworkEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CEnvRoot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_EnvRootTick.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_ShellEndToEnd.cpp)
target_include_directories(test_shell_root PRIVATE ${CMAKE_SOURCE_DIR}/tests/framework/net)
target_include_directories(test_shell_root PRIVATE ${CMAKE_SOURCE_DIR}/tests/shell/misc)
target_include_directories(test_shell_root PRIVATE ${CMAKE_SOURCE_DIR}/tests/framework/db)

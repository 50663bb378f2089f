# Tests of the framework's engine delegate, in their own executable: they open the
# process-wide table database and install the engine's file-utilities delegate.
rz_add_test_exe(test_engine_delegate rozshell rztabledbbuild rzpackbuild)
target_include_directories(test_engine_delegate PRIVATE ${CMAKE_SOURCE_DIR}/tests/framework/db)
target_sources(test_engine_delegate PRIVATE
  ${CMAKE_SOURCE_DIR}/tests/common/FrameworkEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CEngineDelegate.cpp)

# User defaults: own executable, since the legacy file path is fixed per process.
rz_add_test_exe(test_engine_userdefault e2d)
target_sources(test_engine_userdefault PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_CCUserDefault.cpp)

# Tests of the table database: table files, schema registry, config scripts, database.
# Their own executable: the registry is one process-wide object and the tests mount
# the package manager singleton.
rz_add_test_exe(test_tabledb vxframework rztabledbbuild rzpackbuild)
target_link_libraries(test_tabledb PRIVATE vxframework_internal)
target_sources(test_tabledb PRIVATE
  ${CMAKE_SOURCE_DIR}/tests/common/FrameworkEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_KFDBFileImpl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_KFDBInfoFinder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_KFDBSystem.cpp)

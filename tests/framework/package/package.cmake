# Resource package tests: own executable, since the package manager is a process-wide singleton.
rz_add_test_exe(test_package vxframework rzpackbuild)
target_link_libraries(test_package PRIVATE vxframework_internal)
target_include_directories(test_package PRIVATE ${CMAKE_SOURCE_DIR}/tests/framework)
target_sources(test_package PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_PackPath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CVxPackage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_PackageOverlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_PackageThreads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_Md5Resource.cpp)

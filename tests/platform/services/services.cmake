# test_platform_services: the device services, the reflect handlers and the platform
# delegates, in their own executable (they start the shell and own the platform's
# process-wide services).
rz_add_test_exe(test_platform_services rozplatform rzpackbuild)
target_sources(test_platform_services PRIVATE
  ${CMAKE_SOURCE_DIR}/tests/common/FrameworkEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_DeviceServices.cpp)
target_include_directories(test_platform_services PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/..
  ${CMAKE_SOURCE_DIR}/tests/framework/http)

# The client end to end with the platform services (a child process per run).
rz_add_test_exe(test_platform_services_client rzpackbuild vxframework)
target_sources(test_platform_services_client PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_ServicesClient.cpp)
target_compile_definitions(test_platform_services_client PRIVATE RZ_CLIENT_EXE="$<TARGET_FILE:rozodaru>")
add_dependencies(test_platform_services_client rozodaru)
target_include_directories(test_platform_services_client PRIVATE ${CMAKE_CURRENT_LIST_DIR}/.. ${CMAKE_CURRENT_LIST_DIR}/../launch)

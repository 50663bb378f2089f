# The client end to end: the rozodaru executable run as a child process over bundles
# the tests build with the project's package and table builders.
rz_add_test_exe(test_platform_boot rzpackbuild rztabledbbuild e2d)
target_sources(test_platform_boot PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_CControlCommands.cpp
                                          ${CMAKE_CURRENT_LIST_DIR}/test_SampleGallery.cpp
                                          ${CMAKE_CURRENT_LIST_DIR}/test_ClientBoot.cpp)
target_compile_definitions(test_platform_boot PRIVATE RZ_CLIENT_EXE="$<TARGET_FILE:rozodaru>"
                           RZ_SAMPLE_GALLERY="${CMAKE_SOURCE_DIR}/samples/bundle/script/gallery")
add_dependencies(test_platform_boot rozodaru)
target_include_directories(test_platform_boot PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)

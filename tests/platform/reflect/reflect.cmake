# The reflect handlers, in the services executable: they start the platform side over
# a bundle with the services' boot fixture.
target_sources(test_platform_services PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_PlatformReflects.cpp)

# The MD5 digest of a resource read through the packages.
target_sources(vxframework PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Md5Resource.cpp)

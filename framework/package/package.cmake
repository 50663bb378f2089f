# Resource packages: file format and name hash, package reader, slots with the disk
# overlay, the manager and the package API.
target_sources(vxframework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/VxPackPath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CVxPackage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CVxDiskListing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CVxFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CVxPackageMgr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VxPackages.cpp)

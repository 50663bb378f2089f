# Table database: table files, schema registry, config scripts and the database.
target_sources(vxframework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KFDBFileImpl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KFDBInfoFinderImpl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KFDBConfigScripts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KFDBSystemImpl.cpp)
include(ToluaBinding)
rz_tolua_binding(TARGET vxframework PKG ${CMAKE_CURRENT_LIST_DIR}/KFDBConfig.pkg
                 DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../include/KFDBFormat.h)

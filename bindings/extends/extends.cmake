# The binding module of the script proxies, extended widgets and scene-file reader,
# generated from EngineExtends.pkg and the family packages it pulls in, with the
# engine module's hook file and number rule.
include(ToluaBinding)
include(${CMAKE_CURRENT_LIST_DIR}/EngineExtendsTypes.cmake)
file(GLOB _rz_extends_inputs CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.pkg ${CMAKE_CURRENT_LIST_DIR}/*Overrides.h)
rz_tolua_binding(TARGET rozbindings PKG ${CMAKE_CURRENT_LIST_DIR}/EngineExtends.pkg
                 OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/EngineExtends.cpp
                 HOOK ${CMAKE_SOURCE_DIR}/bindings/core/EngineBinding.lua
                 NUMBERS ${CMAKE_SOURCE_DIR}/bindings/core/EngineNumbers.inc
                 DEPENDS ${_rz_extends_inputs} ${CMAKE_SOURCE_DIR}/bindings/core/EngineBindingSupport.h
                 ORDER ${RZ_EXTENDS_TYPE_ORDER})

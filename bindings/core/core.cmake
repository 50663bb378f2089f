# The engine's core binding module, generated from EngineBinding.pkg and the family
# packages it pulls in (every *.pkg here), with the hook file and the overrides headers.
# Its functions are compiled in eight units beside it (the largest generated module).
include(ToluaBinding)
include(${CMAKE_CURRENT_LIST_DIR}/EngineTypes.cmake)
file(GLOB _rz_core_inputs CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.pkg ${CMAKE_CURRENT_LIST_DIR}/*.h)
rz_tolua_binding(TARGET rozbindings PKG ${CMAKE_CURRENT_LIST_DIR}/EngineBinding.pkg
                 OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/EngineBinding.cpp
                 HOOK ${CMAKE_CURRENT_LIST_DIR}/EngineBinding.lua
                 NUMBERS ${CMAKE_CURRENT_LIST_DIR}/EngineNumbers.inc
                 DEPENDS ${_rz_core_inputs}
                 ORDER ${RZ_ENGINE_TYPE_ORDER}
                 UNITS 8)

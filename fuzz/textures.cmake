# Texture files: PVR headers and level walks, PKM headers and ETC1 blocks, and
# the PVR container choice (plain, .ccz, .gz) on real files.
rz_add_fuzzer(pvr ${CMAKE_CURRENT_LIST_DIR}/fuzz_pvr.cpp e2d)
rz_add_fuzzer(etc1 ${CMAKE_CURRENT_LIST_DIR}/fuzz_etc1.cpp e2d)
rz_add_fuzzer(texture_container ${CMAKE_CURRENT_LIST_DIR}/fuzz_texture_container.cpp e2d)

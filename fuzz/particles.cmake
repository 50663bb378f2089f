# Particle property lists: emitter keys and embedded images.
rz_add_fuzzer(particle_plist ${CMAKE_CURRENT_LIST_DIR}/fuzz_particle_plist.cpp e2d)

# Particles: ten systems of 1,000 particles in one batch node, updated and drawn
# every frame, against a plain loop integrating as many particles and streaming
# their quads through an atlas with the same shader.
rz_add_bench(bench_particles SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_particles.cpp LIBS e2d)

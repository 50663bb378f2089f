# test_engine_particles: particle systems, their property lists, the quad
# renderer, batch nodes and presets, drawn offscreen and read back. Its own
# executable: the texture cache, the C generator and the GL call counter.
rz_add_test_exe(test_engine_particles e2d e2d_glcount)
target_sources(test_engine_particles PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCParticleSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCParticleSystemPlist.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCParticleSystemQuad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCParticleBatchNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCParticleExamples.cpp)

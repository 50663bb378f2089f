# Particles: the particle system with its property-list reader, the quad
# renderer, the batch node and the presets.
target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCParticleSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCParticleSystemPlist.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCParticleSystemQuad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCParticleBatchNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCParticleExamples.cpp)

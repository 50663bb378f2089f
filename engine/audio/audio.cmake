# Audio: the sound-effect engine on OpenAL, decoding through libsndfile, the music
# player and audio manager, and the facade scripts use.
pkg_check_modules(E2D_OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(E2D_SNDFILE REQUIRED IMPORTED_TARGET sndfile)
target_link_libraries(e2d PUBLIC PkgConfig::E2D_OPENAL PkgConfig::E2D_SNDFILE)

target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CDSndfileMemory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDAudioDecoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDSoundEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDSoundEngineBuffers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDSoundEnginePlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDSoundSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDAudioSession.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDStreamPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDLongAudioSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDBufferManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDAudioManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDAudioFaders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDSimpleAudioEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimpleAudioEngine.cpp)

# test_engine_audio: the audio engine on OpenAL Soft's wave-file output. Its own
# executable: the audio stack and OpenAL's configuration are process-wide.
rz_add_test_exe(test_engine_audio e2d)
target_sources(test_engine_audio PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LsanLibraries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CDAudioDecoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CDSoundEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CDAudioManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_SimpleAudioEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../ccb/test_CCBSoundChannel.cpp)

# The sound decoding entry: WAV through the linear-PCM reader, everything libsndfile
# reads through the converting reader.
rz_add_fuzzer(audio_decode ${CMAKE_CURRENT_LIST_DIR}/fuzz_audio_decode.cpp e2d)

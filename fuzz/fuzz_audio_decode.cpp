// Fuzzes the sound decoding entry: the first byte picks the linear-PCM reader (even)
// or the converting reader (odd), the rest is the file. A decoded sound must hold
// exactly the bytes its size says.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "audio/CDAudioDecoder.h"

// libvorbis keeps its stream info when libsndfile gives up on a damaged Ogg file.
extern "C" const char* __lsan_default_suppressions() { return "leak:vorbis_info_init\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::freopen("/dev/null", "w", stdout);
    EngineAudio::setMaxPcmBytes(16u << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    EngineAudio::CDPcmData pcm;
    const bool bLinear = (data[0] & 1) == 0;
    const bool bOk = bLinear ? EngineAudio::loadLinearPcmFileData(data + 1, size - 1, "fuzz", pcm)
                             : EngineAudio::loadConvertedAudioFileData(data + 1, size - 1, "fuzz", pcm);
    if (bOk) {
        if (pcm.pData == nullptr || pcm.nSize <= 0) std::abort();
        volatile unsigned char sink = pcm.pData[pcm.nSize - 1];
        (void)sink;
    }
    std::free(pcm.pData);
    return 0;
}

// Audio hot paths: a burst of 1,000 short effects started through the facade against
// the same number of alSourcePlay calls on prepared sources; and decoding a 3-minute
// Ogg Vorbis file to 16-bit PCM against libsndfile's sf_readf_short alone.
#include <AL/al.h>
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "audio/CDAudioDecoder.h"
#include "audio/CDSndfileMemory.h"
#include "audio/SimpleAudioEngine.h"

namespace {

// Effects started per timed iteration in both burst benchmarks; the reference spreads them over 32
// sources, so each source is started 31 or 32 times per iteration (1000 / 32 = 31.25).
const int kBurst = 1000;

// Writes a 44.1 kHz file in the given libsndfile format under TMPDIR, or /tmp when it is unset,
// and returns its path. The samples are the sum of two sines, so the data is neither silent nor
// constant.
std::string writeSound(const char* pszName, int nFormat, int nChannels, int nFrames) {
    const std::string strPath = std::string(getenv("TMPDIR") != nullptr ? getenv("TMPDIR") : "/tmp") + "/" + pszName;
    SF_INFO oInfo = {};
    oInfo.samplerate = 44100;
    oInfo.channels = nChannels;
    oInfo.format = nFormat;
    SNDFILE* pFile = sf_open(strPath.c_str(), SFM_WRITE, &oInfo);
    std::vector<short> chunk(4096 * static_cast<size_t>(nChannels));
    // Frames go out in chunks of 4096 and the last chunk is cut to what remains: 4410 frames are
    // written as 4096 and then 314.
    for (int f = 0; f < nFrames; f += 4096) {
        const int n = std::min(4096, nFrames - f);
        // The sine argument counts interleaved samples from the start of the file, so the waveform
        // runs on across chunk boundaries; its peak of at most 10000 stays within the range of a
        // short.
        for (int i = 0; i < n * nChannels; ++i)
            chunk[static_cast<size_t>(i)] = static_cast<short>(8000 * std::sin(0.01 * (f * nChannels + i)) +
                                                               2000 * std::sin(0.37 * (f * nChannels + i)));
        sf_writef_short(pFile, chunk.data(), n);
    }
    sf_close(pFile);
    return strPath;
}

// Written on the first call only, 4410 mono frames or 0.1 s; every later call returns the same
// path, so the loop's playEffect gets the key that preloadEffect was given.
const std::string& effectPath() {
    static const std::string s_strPath = writeSound("rz_bench_effect.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 4410);
    return s_strPath;
}

// A 180 s stereo Ogg (7,938,000 frames) is written once and its bytes are kept in memory, so both
// decode benchmarks read no file inside their loops; if the file cannot be opened the vector stays
// empty.
const std::vector<unsigned char>& oggBytes() {
    static const std::vector<unsigned char> s_bytes = [] {
        const std::string strPath = writeSound("rz_bench_music.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100 * 180);
        std::vector<unsigned char> bytes;
        if (FILE* fp = std::fopen(strPath.c_str(), "rb")) {
            int c;
            while ((c = std::fgetc(fp)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
            std::fclose(fp);
        }
        return bytes;
    }();
    return s_bytes;
}

void Burst_Facade(benchmark::State& state) {
    EngineAudio::SimpleAudioEngine* pAudio = EngineAudio::SimpleAudioEngine::sharedEngine();
    pAudio->preloadEffect(effectPath().c_str());
    for (auto _ : state) {
        for (int i = 0; i < kBurst; ++i) benchmark::DoNotOptimize(pAudio->playEffect(effectPath().c_str()));
        // Stopping the effects is left out of the timing, so each iteration starts its burst with
        // no effect playing.
        state.PauseTiming();
        pAudio->stopAllEffects();
        state.ResumeTiming();
    }
}

void Burst_Reference_alSourcePlay(benchmark::State& state) {
    // The buffer holds 4410 zero samples, the same length as the effect; 4410 16-bit samples make
    // 8820 bytes.
    EngineAudio::SimpleAudioEngine::sharedEngine();  // the same device and context
    std::vector<short> pcm(4410);
    ALuint nBuffer = 0, sources[32];
    alGenBuffers(1, &nBuffer);
    alBufferData(nBuffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * 2), 44100);
    alGenSources(32, sources);
    for (ALuint s : sources) alSourcei(s, AL_BUFFER, static_cast<ALint>(nBuffer));
    for (auto _ : state) {
        // Playing a source that is already playing restarts it in OpenAL, so the later rounds over
        // the 32 sources are restarts.
        for (int i = 0; i < kBurst; ++i) alSourcePlay(sources[i % 32]);
        state.PauseTiming();
        alSourceStopv(32, sources);
        state.ResumeTiming();
    }
    alDeleteSources(32, sources);
    alDeleteBuffers(1, &nBuffer);
}

void Decode_Ogg(benchmark::State& state) {
    const std::vector<unsigned char>& bytes = oggBytes();
    for (auto _ : state) {
        // Each iteration decodes the whole file into a fresh CDPcmData, whose buffer is then
        // released with std::free.
        EngineAudio::CDPcmData pcm;
        if (!EngineAudio::loadConvertedAudioFileData(bytes.data(), bytes.size(), "bench", pcm))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(pcm.pData);
        std::free(pcm.pData);
    }
}

// Reads every frame with one sf_readf_short into a vector of frames × channels shorts, which times
// libsndfile's decoding with none of the facade's own work.
void Decode_Reference_sf_readf_short(benchmark::State& state) {
    const std::vector<unsigned char>& bytes = oggBytes();
    for (auto _ : state) {
        EngineAudio::CDSndfileReader oReader(bytes.data(), bytes.size());
        const SF_INFO& oInfo = oReader.info();
        std::vector<short> out(static_cast<size_t>(oInfo.frames * oInfo.channels));
        benchmark::DoNotOptimize(sf_readf_short(oReader.handle(), out.data(), oInfo.frames));
        benchmark::DoNotOptimize(out.data());
    }
}

BENCHMARK(Burst_Facade)->Unit(benchmark::kMicrosecond);
BENCHMARK(Burst_Reference_alSourcePlay)->Unit(benchmark::kMicrosecond);
BENCHMARK(Decode_Ogg)->Unit(benchmark::kMillisecond);
BENCHMARK(Decode_Reference_sf_readf_short)->Unit(benchmark::kMillisecond);

void PrintSummary(const rzbench::CRatioReporter& r) {
    r.TimeRatio("Burst_Facade", "Burst_Reference_alSourcePlay", "(1,000 effects, facade vs bare OpenAL)");
    r.TimeRatio("Decode_Ogg", "Decode_Reference_sf_readf_short", "(3-minute Ogg to 16-bit PCM)");
}

}  // namespace

int main(int argc, char** argv) {
    // No device needed: OpenAL Soft mixes into nothing.
    setenv("ALSOFT_DRIVERS", "null", 0);
    const int nStatus = rzbench::RunWithRatios(argc, argv, PrintSummary);
    // Ended only after every benchmark has run, because the reference burst also uses the engine's
    // device and context.
    EngineAudio::SimpleAudioEngine::end();
    return nStatus;
}

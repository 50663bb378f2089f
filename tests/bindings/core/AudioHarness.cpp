// The binding suites' audio harness.
#include "AudioHarness.h"

#include <sndfile.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "WaitUntil.h"
#include "audio/SimpleAudioEngine.h"

namespace rztest {
namespace {

// This rate is used for the written tones, for the OpenAL wave output set up in useRecordedAudio,
// and for the Hz-to-angle step in hostHeard.
const int kRate = 44100;
// Empty until useRecordedAudio has made its folder, which also keeps that setup from running
// twice.
std::string s_strRecording;
std::vector<double> s_vecRecorded;  // left channel of the finished recording
// hostRecord and endAudio clear this flag, so the next T.heard reads the file again.
bool s_bRecordedRead = false;

// Run at exit: removes the wave file and the config, then the folder. rmdir only succeeds once the
// folder is empty.
void removeRecordingDir() {
    if (s_strRecording.empty()) return;
    const std::string strDir = s_strRecording.substr(0, s_strRecording.rfind('/'));
    std::remove(s_strRecording.c_str());
    std::remove((strDir + "/alsoft.conf").c_str());
    rmdir(strDir.c_str());
}

// T.tone(path, hz, seconds, channels): a sine at half scale, Ogg Vorbis for ".ogg" paths,
// else 16-bit WAV; true when written.
int hostTone(lua_State* L) {
    const std::string strPath = luaL_checkstring(L, 1);
    const double dHz = luaL_checknumber(L, 2), dSeconds = luaL_checknumber(L, 3);
    const int nChannels = static_cast<int>(luaL_optinteger(L, 4, 1));
    SF_INFO oInfo = {};
    oInfo.samplerate = kRate;
    oInfo.channels = nChannels;
    // The suffix test needs more than four characters, so a path of just ".ogg" is written as WAV.
    const bool bOgg = strPath.size() > 4 && strPath.compare(strPath.size() - 4, 4, ".ogg") == 0;
    oInfo.format = bOgg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    SNDFILE* pFile = sf_open(strPath.c_str(), SFM_WRITE, &oInfo);
    bool bOk = pFile != nullptr;
    if (bOk) {
        // The frame count is truncated: 0.5 s gives 22050 frames. Every channel gets the same
        // sample.
        const int nFrames = static_cast<int>(dSeconds * kRate);
        std::vector<short> samples(static_cast<size_t>(nFrames * nChannels));
        for (int f = 0; f < nFrames; ++f)
            for (int c = 0; c < nChannels; ++c)
                samples[static_cast<size_t>(f * nChannels + c)] =
                    static_cast<short>(16000 * std::sin(2 * M_PI * dHz * f / kRate));
        // True only if every frame was written.
        bOk = sf_writef_short(pFile, samples.data(), nFrames) == nFrames;
        sf_close(pFile);
    }
    lua_pushboolean(L, bOk);
    return 1;
}

// T.record(): ends the audio stack; the next audio call records afresh.
int hostRecord(lua_State*) {
    EngineAudio::SimpleAudioEngine::end();
    s_bRecordedRead = false;
    s_vecRecorded.clear();
    return 0;
}

// T.heard(hz): the share of the recording's energy at hz (0 to 1). The first call after
// playing ends the audio stack, which completes the file.
int hostHeard(lua_State* L) {
    const double dHz = luaL_checknumber(L, 1);
    if (!s_bRecordedRead) {
        // Ending the engine closes the OpenAL device, which completes the wave file before it is
        // read. Later calls reuse s_vecRecorded.
        EngineAudio::SimpleAudioEngine::end();
        s_bRecordedRead = true;
        SF_INFO oInfo = {};
        if (SNDFILE* pFile = sf_open(s_strRecording.c_str(), SFM_READ, &oInfo)) {
            std::vector<double> frames(static_cast<size_t>(oInfo.frames * oInfo.channels));
            sf_readf_double(pFile, frames.data(), oInfo.frames);
            sf_close(pFile);
            // Frames are interleaved, so stepping by the channel count keeps the left channel.
            for (size_t i = 0; i < frames.size(); i += static_cast<size_t>(oInfo.channels))
                s_vecRecorded.push_back(frames[i]);
        }
    }
    // Goertzel power at hz against the total power.
    const double dW = 2 * M_PI * dHz / kRate, dCoeff = 2 * std::cos(dW);
    double s1 = 0, s2 = 0, dTotal = 0;
    for (double x : s_vecRecorded) {
        const double s0 = x + dCoeff * s1 - s2;
        s2 = s1;
        s1 = s0;
        dTotal += x * x;
    }
    // The squared magnitude of the Goertzel filter at dW after the last sample.
    const double dPower = s1 * s1 + s2 * s2 - dCoeff * s1 * s2;
    const double n = static_cast<double>(s_vecRecorded.size());
    // A sine of amplitude A at hz over n samples gives power ≈ A²n²/4 and energy A²n/2, so the
    // ratio is about 1. Silence or an empty recording gives 0.
    lua_pushnumber(L, dTotal > 0 && n > 0 ? 2 * dPower / (n * dTotal) : 0.0);
    return 1;
}

// T.waitUntil(fn): calls fn until it returns true (then true) or 30 s pass (then false).
int hostWaitUntil(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    bool bFailed = false;
    const bool bOk = WaitUntil([&] {
        lua_pushvalue(L, 1);
        // A Lua error ends the wait at once. Its message stays on the stack for lua_error to raise
        // again.
        if (lua_pcall(L, 0, 1, 0) != 0) {
            bFailed = true;
            return true;
        }
        const bool b = lua_toboolean(L, -1) != 0;
        lua_pop(L, 1);
        return b;
    });
    if (bFailed) return lua_error(L);
    lua_pushboolean(L, bOk);
    return 1;
}

}  // namespace

void useRecordedAudio() {
    if (!s_strRecording.empty()) return;
    // mkdtemp rewrites the XXXXXX in place, so this must be a writable array.
    char szDir[] = "/tmp/rzaudioXXXXXX";
    if (mkdtemp(szDir) == nullptr) return;
    s_strRecording = std::string(szDir) + "/mix.wav";
    const std::string strConf = std::string(szDir) + "/alsoft.conf";
    if (FILE* fp = std::fopen(strConf.c_str(), "w")) {
        std::fprintf(fp,
                     "[general]\ndrivers = wave\nfrequency = %d\nchannels = stereo\nsample-type = int16\n"
                     "[wave]\nfile = %s\n",
                     kRate, s_strRecording.c_str());
        std::fclose(fp);
    }
    // OpenAL Soft reads these variables when a device opens, which is why they must be set before
    // any audio call.
    setenv("ALSOFT_CONF", strConf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    // The early return keeps this from being registered more than once.
    std::atexit(removeRecordingDir);
}

void installAudioHarness(lua_State* L) {
    const luaL_Reg fns[] = {{"tone", hostTone},
                            {"record", hostRecord},
                            {"heard", hostHeard},
                            {"waitUntil", hostWaitUntil},
                            {nullptr, nullptr}};
    // The functions become fields of the table the caller left on top of the stack, and that table
    // stays there.
    for (const luaL_Reg* p = fns; p->name; ++p) {
        lua_pushcfunction(L, p->func);
        lua_setfield(L, -2, p->name);
    }
}

// hostRecord resets in the same way, so the next T.heard records and reads afresh.
void endAudio() {
    EngineAudio::SimpleAudioEngine::end();
    s_bRecordedRead = false;
    s_vecRecorded.clear();
}

}  // namespace rztest

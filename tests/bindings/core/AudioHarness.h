// The audio part of the binding suites' harness: OpenAL Soft records its mix into a
// wave file, and T.tone, T.record, T.heard and T.waitUntil let suites write sounds,
// start a fresh recording, measure a tone in it and wait for playback to end.
#pragma once

#include <lua.hpp>

namespace rztest {

// Points OpenAL at its wave-file output for this process (before any device opens).
void useRecordedAudio();
// Adds the audio functions to the table T on the top of the stack.
void installAudioHarness(lua_State* L);
// Ends the audio stack, so that no player outlives the test.
void endAudio();

}  // namespace rztest

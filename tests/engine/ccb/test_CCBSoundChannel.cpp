// A timeline's sound channel through the audio facade: each sound keyframe plays its
// file at its own time, unshifted by the start's tween.
#include <gtest/gtest.h>

#include "../audio/AudioFixtures.h"
#include "../nodes/SceneTestEnv.h"
#include "TimelineFixture.h"
#include "audio/CDAudioSession.h"
#include "audio/CDBufferManager.h"
#include "audio/CDSimpleAudioEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "base/CCString.h"

using namespace e2d;
using namespace e2d::extension;
using rztest::TimelineClock;

namespace {

class CCBSoundChannel : public e2dtest::SceneTest {
protected:
    // The audio session is reset before the two sound files are written into this test's own
    // temporary directory, so each test starts from a fresh session and new files; a failed ASSERT
    // in the loop ends SetUp at the first file that cannot be written.
    void SetUp() override {
        SceneTest::SetUp();
        audiotest::waveOutputPath();
        EngineAudio::CDAudioSession::reset();
        for (const char* name : {"first.wav", "second.wav"}) {
            m_files.push_back(m_oDir.file(name));
            ASSERT_TRUE(audiotest::writeSound(m_files.back(), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100,
                                              audiotest::pattern(4410, 1)));
        }
    }
    // The audio engine is ended before the scene environment's own teardown, the reverse of the
    // order SetUp uses.
    void TearDown() override {
        EngineAudio::SimpleAudioEngine::end();
        SceneTest::TearDown();
    }
    // A file counts as played once the shared engine's buffer manager holds a buffer for it;
    // CD_NO_BUFFER from the lookup means it was never loaded.
    bool loaded(size_t i) {
        EngineAudio::CDBufferManager* buffers = EngineAudio::CDSimpleAudioEngine::sharedEngine()->bufferManager();
        return buffers->bufferForFile(m_files[i].c_str(), false) != EngineAudio::CD_NO_BUFFER;
    }
    // A sound keyframe at the given time. Its value is an array of the file name followed by three
    // numbers written as strings, ended by nullptr as CCArray::create requires.
    CCBKeyframe* sound(float time, const std::string& file) {
        return TimelineClock::keyframe(
            time, CCArray::create(CCString::create(file), CCString::create("1.000000"), CCString::create("0.000000"),
                                  CCString::create("1.000000"), nullptr));
    }

    audiotest::TempDir m_oDir;
    std::vector<std::string> m_files;
};

}  // namespace

TEST_F(CCBSoundChannel, KeyframesPlayAtTheirTimesWhateverTheTween) {
    TimelineClock clock;
    CCNode* root = CCNode::create();
    root->onEnter();
    clock.manager()->setRootNode(root);
    CCBSequence* seq = clock.addSequence(0, "noisy", 1.0f);
    CCBSequenceProperty* channel = new CCBSequenceProperty();
    channel->autorelease();
    channel->getKeyframes()->addObject(sound(0.25f, m_files[0]));
    channel->getKeyframes()->addObject(sound(0.5f, m_files[1]));
    seq->setSoundChannel(channel);

    // The shared engine is created before the clock starts, and loaded() later reads the buffers
    // of this same engine.
    EngineAudio::SimpleAudioEngine::sharedEngine();
    // Starts sequence 0 with 0.75 as the second argument; the checks below still expect the
    // keyframes at 0.25 s and 0.5 s, not moved by it.
    clock.start(0, 0.75f);
    // One step short of the first keyframe, neither file may have been loaded yet.
    clock.advanceTo(0.25f - TimelineClock::kStep);
    EXPECT_FALSE(loaded(0));
    clock.advanceTo(0.25f);
    EXPECT_TRUE(loaded(0)) << "played at 0.25 s";
    EXPECT_FALSE(loaded(1));
    clock.advanceTo(0.5f + TimelineClock::kStep);
    EXPECT_TRUE(loaded(1));
    root->onExit();
}

// CDLongAudioSource: one long-audio channel (the background music is channel 0),
// holding the music player of the file last loaded.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "audio/CDConfig.h"
#include "audio/CDStreamPlayer.h"
#include "base/CCObject.h"

namespace EngineAudio {

class CDLongAudioSource;

class CDLongAudioSourceDelegate {
public:
    // The player reached its end (sent on the player's feeder thread).
    virtual void cdAudioSourceDidFinishPlaying(CDLongAudioSource* pSource) {}
    // A new file was loaded.
    virtual void cdAudioSourceFileDidChange(CDLongAudioSource* pSource) {}

protected:
    ~CDLongAudioSourceDelegate() = default;
};

enum { LongAudioInit = 0, LongAudioLoaded = 1 };

class CDLongAudioSource : public e2d::CCObject, public CDAudioInterruptProtocol, public CDStreamPlayerDelegate {
public:
    CDLongAudioSource();
    ~CDLongAudioSource() override;

    // Loads the file; the same path again pauses and rewinds the player it has.
    void load(const char* pszPath);
    void play();
    void stop();
    void pause();
    void rewind();
    void resume();
    bool isPlaying();
    float volume() const { return m_fVolume; }
    void setVolume(float fVolume);
    int numberOfLoops() const { return m_nNumberOfLoops; }
    void setNumberOfLoops(int nLoops);

    bool mute() override { return m_bMute; }
    void setMute(bool bMute) override;
    bool enabled() override { return m_bEnabled; }
    void setEnabled(bool bEnabled) override;

    CDLongAudioSourceDelegate* delegate() const { return m_pDelegate; }
    void setDelegate(CDLongAudioSourceDelegate* pDelegate) { m_pDelegate = pDelegate; }
    bool backgroundMusic() const { return m_bBackgroundMusic; }
    void setBackgroundMusic(bool b) { m_bBackgroundMusic = b; }
    bool paused() const { return m_bPaused; }
    bool systemPaused() const { return m_bSystemPaused; }
    void setSystemPaused(bool b) { m_bSystemPaused = b; }
    int state() const { return m_nState; }
    CDStreamPlayer* audioSourcePlayer() { return m_pPlayer.get(); }
    const std::string& audioSourceFilePath() const { return m_strFilePath; }

    // ----- as the player's delegate -----
    void audioPlayerDidFinishPlaying(CDStreamPlayer* pPlayer, bool bSuccessfully) override;
    void audioPlayerBeginInterruption() {}
    void audioPlayerEndInterruption();

private:
    std::unique_ptr<CDStreamPlayer> m_pPlayer;
    std::string m_strFilePath;
    int m_nNumberOfLoops;
    float m_fVolume;
    CDLongAudioSourceDelegate* m_pDelegate;  // not retained
    bool m_bMute;
    bool m_bEnabled;
    bool m_bBackgroundMusic;
    bool m_bPaused;
    bool m_bSystemPaused;
    int m_nState;
};

}  // namespace EngineAudio

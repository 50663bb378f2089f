// CDStreamPlayer: the music player. Decodes a sound file in chunks into a few OpenAL
// buffers queued on a source of its own, refilled by a small feeder thread; loops a
// given number of times and tells its delegate when it has played to the end.
#pragma once

#include <AL/al.h>

#include <memory>
#include <string>

namespace EngineAudio {

class CDStreamPlayer;

class CDStreamPlayerDelegate {
public:
    // Sent on the player's feeder thread when playback reached the end of the last loop.
    virtual void audioPlayerDidFinishPlaying(CDStreamPlayer* pPlayer, bool bSuccessfully) = 0;

protected:
    ~CDStreamPlayerDelegate() = default;
};

class CDStreamPlayer {
public:
    // A player for the file (read through the file utilities); null when it cannot be
    // decoded or no OpenAL context is current.
    static std::unique_ptr<CDStreamPlayer> createWithFile(const char* pszPath);
    ~CDStreamPlayer();
    CDStreamPlayer(const CDStreamPlayer&) = delete;
    CDStreamPlayer& operator=(const CDStreamPlayer&) = delete;

    // Fills the queue so that play starts at once.
    bool prepareToPlay();
    bool play();
    void pause();
    // Stops playing and keeps the position.
    void stop();
    bool isPlaying() const;
    double currentTime() const;
    void setCurrentTime(double dSeconds);
    double duration() const;
    float volume() const;
    void setVolume(float fVolume);
    // -1 repeats forever, 0 plays once, n plays n + 1 times.
    int numberOfLoops() const;
    void setNumberOfLoops(int nLoops);
    void setDelegate(CDStreamPlayerDelegate* pDelegate);
    ALuint source() const;

    struct Core;

private:
    explicit CDStreamPlayer(std::shared_ptr<Core> pCore);
    std::shared_ptr<Core> m_pCore;
};

}  // namespace EngineAudio

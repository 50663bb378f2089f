// The music player: chunked decoding into queued OpenAL buffers, a feeder thread
// that refills them, loops and the end-of-playback callback.
#include "audio/CDStreamPlayer.h"

#include <AL/alc.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/CDSndfileMemory.h"
#include "platform/CCCommon.h"
#include "support/CCFileUtils.h"

namespace EngineAudio {

namespace {

// Four buffers of 4096 frames each. At 44100 Hz each buffer holds about 93 ms, so about 371 ms is
// queued ahead while the feeder checks every 10 ms.
const int kQueueLength = 4;
const sf_count_t kChunkFrames = 4096;
const auto kFeedInterval = std::chrono::milliseconds(10);

}  // namespace

struct CDStreamPlayer::Core {
    // The whole file stays in memory for the reader. reader is declared after bytes, so it is
    // destroyed first.
    std::vector<unsigned char> bytes;
    std::unique_ptr<CDSndfileReader> reader;
    ALenum format = 0;
    int channels = 0;
    int rate = 0;
    ALuint source = 0;
    ALuint buffers[kQueueLength] = {};
    std::vector<ALuint> freeBuffers;
    // Popped together with each unqueued buffer, so the front always belongs to the buffer now
    // playing. currentTime relies on this.
    std::deque<sf_count_t> queuedStarts;  // file frame each queued buffer starts at
    std::vector<short> chunk;
    sf_count_t decodePos = 0;
    bool playing = false;
    bool eof = false;
    bool quit = false;
    // A negative loops value repeats forever. Otherwise it is the number of restarts allowed,
    // counted in loopsDone.
    int loops = 0;
    int loopsDone = 0;
    float volume = 1.0f;
    mutable std::mutex lock;
    std::condition_variable wake;
    // Recursive so that a finish callback may call setDelegate on the same thread.
    std::recursive_mutex callbackLock;
    CDStreamPlayerDelegate* delegate = nullptr;
    CDStreamPlayer* owner = nullptr;
    std::thread feeder;

    // The source is stopped and its queue detached before deletion, because queued buffers cannot
    // be deleted.
    ~Core() {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
        alDeleteBuffers(kQueueLength, buffers);
        alGetError();
    }

    void seekFrames(sf_count_t nFrame) {
        // sf_seek returns the new frame, or -1 on failure, which is clamped to 0.
        decodePos = sf_seek(reader->handle(), nFrame, SEEK_SET);
        if (decodePos < 0) decodePos = 0;
        eof = false;
    }

    // One chunk into the buffer, starting the next loop at the end of the file.
    bool fill(ALuint nBuffer) {
        if (eof) return false;
        sf_count_t nGot = sf_readf_short(reader->handle(), chunk.data(), kChunkFrames);
        // Restarts while loopsDone < loops. With loops 2, the file plays three times. The
        // decodePos > 0 check keeps a file that yields no frames at all from restarting endlessly.
        if (nGot <= 0 && (loops < 0 || loopsDone < loops) && decodePos > 0) {
            ++loopsDone;
            seekFrames(0);
            nGot = sf_readf_short(reader->handle(), chunk.data(), kChunkFrames);
        }
        // eof stays set until seekFrames or setNumberOfLoops clears it, so later fills return at
        // once.
        if (nGot <= 0) {
            eof = true;
            return false;
        }
        // Samples are 16-bit, so 4096 stereo frames make 4096 * 2 * 2 = 16384 bytes.
        alBufferData(nBuffer, format, chunk.data(), static_cast<ALsizei>(nGot * channels * 2), rate);
        alSourceQueueBuffers(source, 1, &nBuffer);
        queuedStarts.push_back(decodePos);
        decodePos += nGot;
        return true;
    }

    void refill() {
        ALint nProcessed = 0;
        // Counts the buffers the source has finished with; each one is unqueued and becomes free
        // for refilling.
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &nProcessed);
        while (nProcessed-- > 0) {
            ALuint nBuffer = 0;
            alSourceUnqueueBuffers(source, 1, &nBuffer);
            if (alGetError() != AL_NO_ERROR) break;
            freeBuffers.push_back(nBuffer);
            if (!queuedStarts.empty()) queuedStarts.pop_front();
        }
        while (!freeBuffers.empty() && fill(freeBuffers.back())) freeBuffers.pop_back();
        alGetError();
    }

    // Drops the queue (the source is stopped first).
    void unqueueAll() {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        alGetError();
        freeBuffers.assign(buffers, buffers + kQueueLength);
        queuedStarts.clear();
    }

    // One feeder pass; true when playback has just reached its end.
    bool service() {
        if (!playing) return false;
        refill();
        ALint nState = 0, nQueued = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &nState);
        alGetSourcei(source, AL_BUFFERS_QUEUED, &nQueued);
        alGetError();
        // Still playing, so there is nothing more to do on this pass.
        if (nState == AL_PLAYING) return false;
        if (nQueued > 0) {
            alSourcePlay(source);  // ran dry before the refill: carry on
            alGetError();
            return false;
        }
        // Resets the state so the next play starts from the beginning with a fresh loop count.
        playing = false;
        loopsDone = 0;
        unqueueAll();
        seekFrames(0);
        return true;
    }

    void feed() {
        std::unique_lock<std::mutex> oLock(lock);
        while (!quit) {
            // wait_for releases the lock while waiting. play and the destructor wake the feeder
            // early through notify_all.
            wake.wait_for(oLock, kFeedInterval);
            if (quit || !service()) continue;
            // The lock is released during the callback so the delegate can call player methods
            // that take it, since a std::mutex would deadlock if locked again on the same thread.
            oLock.unlock();
            {
                std::lock_guard<std::recursive_mutex> oCallback(callbackLock);
                if (delegate != nullptr) delegate->audioPlayerDidFinishPlaying(owner, true);
            }
            oLock.lock();
        }
    }
};

// ===== creation =====

std::unique_ptr<CDStreamPlayer> CDStreamPlayer::createWithFile(const char* pszPath) {
    // A current context is required because the source and buffers are generated here.
    if (pszPath == nullptr || alcGetCurrentContext() == nullptr) return nullptr;
    unsigned long nSize = 0;
    unsigned char* pBytes = e2d::CCFileUtils::sharedFileUtils()->getFileData(pszPath, "rb", &nSize);
    if (pBytes == nullptr) {
        e2d::CCLog("AUDIO: [%s] cannot be read", pszPath);
        return nullptr;
    }
    auto pCore = std::make_shared<Core>();
    pCore->bytes.assign(pBytes, pBytes + nSize);
    // The bytes from getFileData are copied into the Core and then freed with delete[].
    delete[] pBytes;
    pCore->reader.reset(new CDSndfileReader(pCore->bytes.data(), pCore->bytes.size()));
    const SF_INFO& oInfo = pCore->reader->info();
    // Only mono and stereo are accepted, matching the two 16-bit OpenAL formats chosen below.
    if (pCore->reader->handle() == nullptr || oInfo.channels < 1 || oInfo.channels > 2 || oInfo.samplerate <= 0) {
        e2d::CCLog("AUDIO: [%s] not playable music: %s", pszPath, pCore->reader->error());
        return nullptr;
    }
    pCore->channels = oInfo.channels;
    pCore->rate = oInfo.samplerate;
    pCore->format = oInfo.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    pCore->chunk.resize(static_cast<size_t>(kChunkFrames * oInfo.channels));
    alGetError();
    alGenSources(1, &pCore->source);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    alGenBuffers(kQueueLength, pCore->buffers);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &pCore->source);
        pCore->source = 0;
        return nullptr;
    }
    // Music is not placed in space.
    alSourcei(pCore->source, AL_SOURCE_RELATIVE, AL_TRUE);
    // Together with AL_SOURCE_RELATIVE, this pins the music at the listener.
    alSource3f(pCore->source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alGetError();
    pCore->freeBuffers.assign(pCore->buffers, pCore->buffers + kQueueLength);
    return std::unique_ptr<CDStreamPlayer>(new CDStreamPlayer(pCore));
}

CDStreamPlayer::CDStreamPlayer(std::shared_ptr<Core> pCore) : m_pCore(std::move(pCore)) {
    m_pCore->owner = this;
    std::shared_ptr<Core> pFeederCore = m_pCore;
    // The feeder holds its own shared_ptr, so the Core outlives the player when the thread has to
    // be detached.
    m_pCore->feeder = std::thread([pFeederCore]() { pFeederCore->feed(); });
}

CDStreamPlayer::~CDStreamPlayer() {
    {
        // Waits for a finish callback running on another thread.
        std::lock_guard<std::recursive_mutex> oCallback(m_pCore->callbackLock);
        m_pCore->delegate = nullptr;
    }
    {
        std::lock_guard<std::mutex> oLock(m_pCore->lock);
        m_pCore->quit = true;
        // Stopped under the lock so a running feeder pass cannot restart it.
        alSourceStop(m_pCore->source);
    }
    m_pCore->wake.notify_all();
    // A player released from its own finish callback lets the feeder end by itself.
    if (m_pCore->feeder.get_id() == std::this_thread::get_id()) m_pCore->feeder.detach();
    else m_pCore->feeder.join();
}

// ===== transport =====

bool CDStreamPlayer::prepareToPlay() {
    std::lock_guard<std::mutex> oLock(m_pCore->lock);
    // Fills only an empty queue. Returns true when at least one buffer is queued.
    if (m_pCore->queuedStarts.empty()) m_pCore->refill();
    return !m_pCore->queuedStarts.empty();
}

bool CDStreamPlayer::play() {
    {
        std::lock_guard<std::mutex> oLock(m_pCore->lock);
        Core& c = *m_pCore;
        if (c.playing) return true;
        c.refill();
        alGetError();
        alSourcePlay(c.source);
        // Counts as playing only if alSourcePlay succeeded and something is queued. At end of file
        // with nothing queued, play returns false.
        c.playing = alGetError() == AL_NO_ERROR && !c.queuedStarts.empty();
        if (!c.playing) return false;
    }
    m_pCore->wake.notify_all();
    return true;
}

void CDStreamPlayer::pause() {
    std::lock_guard<std::mutex> oLock(m_pCore->lock);
    alSourcePause(m_pCore->source);
    alGetError();
    m_pCore->playing = false;
}

// Same as pause, so the position is kept and the next play continues from it.
void CDStreamPlayer::stop() { pause(); }

bool CDStreamPlayer::isPlaying() const {
    std::lock_guard<std::mutex> oLock(m_pCore->lock);
    return m_pCore->playing;
}

double CDStreamPlayer::currentTime() const {
    std::lock_guard<std::mutex> oLock(m_pCore->lock);
    const Core& c = *m_pCore;
    // With nothing queued, the position is the next frame to decode.
    if (c.queuedStarts.empty()) return static_cast<double>(c.decodePos) / c.rate;
    ALint nOffset = 0;
    alGetSourcei(c.source, AL_SAMPLE_OFFSET, &nOffset);
    alGetError();
    // Adds the source's sample offset to the start frame of the front buffer, then converts frames
    // to seconds.
    return static_cast<double>(c.queuedStarts.front() + nOffset) / c.rate;
}

void CDStreamPlayer::setCurrentTime(double dSeconds) {
    std::lock_guard<std::mutex> oLock(m_pCore->lock);
    Core& c = *m_pCore;
    c.unqueueAll();
    // Converts seconds to a frame, for example 2.5 s at 44100 Hz gives frame 110250. Negative
    // times clamp to 0.
    c.seekFrames(dSeconds > 0 ? static_cast<sf_count_t>(dSeconds * c.rate) : 0);
    // When paused, the queue stays empty until the next play refills it.
    if (!c.playing) return;
    c.refill();
    alSourcePlay(c.source);
    alGetError();
}

double CDStreamPlayer::duration() const { return static_cast<double>(m_pCore->reader->info().frames) / m_pCore->rate; }

float CDStreamPlayer::volume() const {
    std::lock_guard<std::mutex> oLock(m_pCore->lock);
    return m_pCore->volume;
}

void CDStreamPlayer::setVolume(float fVolume) {
    std::lock_guard<std::mutex> oLock(m_pCore->lock);
    m_pCore->volume = fVolume;
    // Set directly on the music source, so the effects engine's master gain does not scale it.
    alSourcef(m_pCore->source, AL_GAIN, fVolume);
    alGetError();
}

int CDStreamPlayer::numberOfLoops() const {
    std::lock_guard<std::mutex> oLock(m_pCore->lock);
    return m_pCore->loops;
}

void CDStreamPlayer::setNumberOfLoops(int nLoops) {
    std::lock_guard<std::mutex> oLock(m_pCore->lock);
    Core& c = *m_pCore;
    c.loops = nLoops;
    // An end already reached while prefilling is passed again when loops now allow it.
    if (c.eof && (nLoops < 0 || c.loopsDone < nLoops)) c.eof = false;
}

void CDStreamPlayer::setDelegate(CDStreamPlayerDelegate* pDelegate) {
    std::lock_guard<std::recursive_mutex> oCallback(m_pCore->callbackLock);
    m_pCore->delegate = pDelegate;
}

ALuint CDStreamPlayer::source() const { return m_pCore->source; }

}  // namespace EngineAudio

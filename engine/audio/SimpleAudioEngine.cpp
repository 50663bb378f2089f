// The audio facade: path resolution and volume clamping over the platform side.
#include "audio/SimpleAudioEngine.h"

#include <string>
#include <typeinfo>

#include "audio/CDSimpleAudioEngine.h"
#include "support/CCFileUtils.h"

namespace EngineAudio {

namespace {

// Created on the first sharedEngine call and never deleted; end() leaves it in place, so the same
// facade object serves before and after the platform stack is rebuilt.
SimpleAudioEngine* s_pFacade = nullptr;

// Looked up anew on every call rather than cached, so no call here keeps a platform pointer from
// before CDSimpleAudioEngine::end().
CDSimpleAudioEngine* platform() { return CDSimpleAudioEngine::sharedEngine(); }

// The string comes back by value, and callers pass its c_str() in the same full-expression, so the
// buffer lives until the platform call returns.
std::string fullPath(const char* pszFilePath) {
    return e2d::CCFileUtils::sharedFileUtils()->fullPathForFilename(pszFilePath);
}

float clampVolume(float fVolume) {
    // Written negated because every comparison with NaN is false: NaN fails "< 1", so it becomes 1
    // instead of slipping through both tests. Traces: 1.5 gives 1, -0.2 gives 0, 0.4 stays 0.4,
    // and -0.0 passes both tests unchanged.
    if (!(fVolume < 1.0f)) fVolume = 1.0f;
    if (fVolume < 0.0f) fVolume = 0.0f;
    return fVolume;
}

}  // namespace

SimpleAudioEngine* SimpleAudioEngine::sharedEngine() {
    // The facade is allocated on first use only; nothing in this file frees it.
    if (s_pFacade == nullptr) s_pFacade = new SimpleAudioEngine();
    return s_pFacade;
}

void SimpleAudioEngine::end() { CDSimpleAudioEngine::end(); }

// Reads hasSharedEngine directly instead of going through platform(), so asking does not build the
// stack.
bool SimpleAudioEngine::isStarted() { return CDSimpleAudioEngine::hasSharedEngine(); }

unsigned int SimpleAudioEngine::getClassTypeInfo() {
    // A function-local static, hashed once on the first call; typeid names are
    // implementation-defined, so the id is only fixed within one build.
    static const unsigned int s_uId = e2d::ccTypeNameHash(typeid(SimpleAudioEngine).name());
    return s_uId;
}

// ===== music =====

void SimpleAudioEngine::preloadBackgroundMusic(const char* pszFilePath) {
    // A null path is dropped without a log, as are the other path-taking calls below.
    if (pszFilePath != nullptr) platform()->preloadBackgroundMusic(fullPath(pszFilePath).c_str());
}

void SimpleAudioEngine::playBackgroundMusic(const char* pszFilePath, bool bLoop) {
    if (pszFilePath != nullptr) platform()->playBackgroundMusic(fullPath(pszFilePath).c_str(), bLoop);
}

void SimpleAudioEngine::stopBackgroundMusic(bool) { platform()->stopBackgroundMusic(); }
void SimpleAudioEngine::pauseBackgroundMusic() { platform()->pauseBackgroundMusic(); }
void SimpleAudioEngine::resumeBackgroundMusic() { platform()->resumeBackgroundMusic(); }
void SimpleAudioEngine::rewindBackgroundMusic() { platform()->rewindBackgroundMusic(); }
bool SimpleAudioEngine::willPlayBackgroundMusic() { return platform()->willPlayBackgroundMusic(); }
bool SimpleAudioEngine::isBackgroundMusicPlaying() { return platform()->isBackgroundMusicPlaying(); }
float SimpleAudioEngine::getBackgroundMusicVolume() { return platform()->backgroundMusicVolume(); }
// Only the setters clamp; the getters return whatever the platform side reports.
void SimpleAudioEngine::setBackgroundMusicVolume(float fVolume) {
    platform()->setBackgroundMusicVolume(clampVolume(fVolume));
}
float SimpleAudioEngine::getEffectsVolume() { return platform()->effectsVolume(); }
void SimpleAudioEngine::setEffectsVolume(float fVolume) { platform()->setEffectsVolume(clampVolume(fVolume)); }

// ===== effects =====

unsigned int SimpleAudioEngine::playEffect(const char* pszFilePath, bool bLoop) {
    // A null path yields the same id as a muted play, so callers cannot tell the two apart.
    if (pszFilePath == nullptr) return CD_RESULT_MUTED;
    return platform()->playEffect(fullPath(pszFilePath).c_str(), bLoop);
}

void SimpleAudioEngine::stopEffect(unsigned int nSoundId) { platform()->stopEffect(nSoundId); }
void SimpleAudioEngine::pauseEffect(unsigned int nSoundId) { platform()->pauseEffect(nSoundId); }
void SimpleAudioEngine::resumeEffect(unsigned int nSoundId) { platform()->resumeEffect(nSoundId); }
void SimpleAudioEngine::pauseAllEffects() { platform()->pauseAllEffects(); }
void SimpleAudioEngine::resumeAllEffects() { platform()->resumeAllEffects(); }
void SimpleAudioEngine::stopAllEffects() { platform()->stopAllEffects(); }

void SimpleAudioEngine::preloadEffect(const char* pszFilePath) {
    if (pszFilePath != nullptr) platform()->preloadEffect(fullPath(pszFilePath).c_str());
}

// Resolved through fullPath just as preloadEffect is, so an effect preloaded and unloaded by the
// same engine name reaches the platform under the same full path.
void SimpleAudioEngine::unloadEffect(const char* pszFilePath) {
    if (pszFilePath != nullptr) platform()->unloadEffect(fullPath(pszFilePath).c_str());
}

}  // namespace EngineAudio

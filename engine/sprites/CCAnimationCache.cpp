// CCAnimationCache: the shared instance, names to animations, and the two
// animation-file formats.
#include "sprites/CCAnimationCache.h"

#include <string>

#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "platform/CCCommon.h"
#include "sprites/CCAnimation.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "support/CCFileUtils.h"

namespace e2d {

namespace {

// Built by sharedAnimationCache on first call; purgeSharedAnimationCache releases it and resets it
// to null, so a later call builds a new, empty cache.
CCAnimationCache* s_pSharedAnimationCache = nullptr;

// Gives null for a null dictionary, a missing key or a value of another type, so callers test one
// pointer for all three.
template <class T>
T* entry(CCDictionary* d, const char* key) {
    return d ? dynamic_cast<T*>(d->objectForKey(key)) : nullptr;
}

// A new animation frame (+1) of the cached sprite frame, or null when not cached.
CCAnimationFrame* cachedFrame(const char* name, float delayUnits, CCDictionary* userInfo) {
    CCSpriteFrame* pSpriteFrame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    if (!pSpriteFrame) return nullptr;
    // The caller owns this +1 frame; both parsers add it to their array, then release it.
    CCAnimationFrame* pFrame = new CCAnimationFrame();
    pFrame->initWithSpriteFrame(pSpriteFrame, delayUnits, userInfo);
    return pFrame;
}

}  // namespace

CCAnimationCache::CCAnimationCache() : m_pAnimations(nullptr) {}

CCAnimationCache::~CCAnimationCache() { CC_SAFE_RELEASE(m_pAnimations); }

CCAnimationCache* CCAnimationCache::sharedAnimationCache() {
    if (!s_pSharedAnimationCache) {
        s_pSharedAnimationCache = new CCAnimationCache();
        s_pSharedAnimationCache->init();
    }
    return s_pSharedAnimationCache;
}

void CCAnimationCache::purgeSharedAnimationCache() { CC_SAFE_RELEASE_NULL(s_pSharedAnimationCache); }

bool CCAnimationCache::init() {
    // Repeating init empties the cache; the add, remove, lookup and count methods dereference the
    // dictionary, so init must have run first.
    CC_SAFE_RELEASE(m_pAnimations);
    m_pAnimations = new CCDictionary();
    return true;
}

void CCAnimationCache::addAnimation(CCAnimation* animation, const char* name) {
    if (!animation || !name) return;
    m_pAnimations->setObject(animation, name);
}

void CCAnimationCache::removeAnimationByName(const char* name) {
    if (name) m_pAnimations->removeObjectForKey(name);
}

CCAnimation* CCAnimationCache::animationByName(const char* name) {
    // Unchecked cast: addAnimation, the only way entries go in, takes CCAnimation pointers.
    return name ? static_cast<CCAnimation*>(m_pAnimations->objectForKey(name)) : nullptr;
}

unsigned int CCAnimationCache::getAnimationCount() const { return m_pAnimations->count(); }

// ===== animation files =====

void CCAnimationCache::parseVersion1(CCDictionary* animations) {
    // Format 1: each entry has a "frames" array of sprite-frame names and a "delay" in seconds;
    // each frame gets one delay unit, uncached names are skipped, and an entry with no frame left
    // is not stored. Example: "a", "b" and an unknown name with delay 0.1 give two frames, 0.2 s,
    // one loop.
    CCDictElement* pElement = nullptr;
    CCDICT_FOREACH(animations, pElement) {
        CCDictionary* animDict = dynamic_cast<CCDictionary*>(pElement->getObject());
        CCArray* frameNames = entry<CCArray>(animDict, "frames");
        if (!frameNames) continue;
        const float delay = animDict->valueForKey("delay")->floatValue();
        CCArray* frames = CCArray::createWithCapacity(frameNames->count());
        CCObject* pObject = nullptr;
        CCARRAY_FOREACH(frameNames, pObject) {
            CCString* pName = dynamic_cast<CCString*>(pObject);
            if (CCAnimationFrame* pFrame = pName ? cachedFrame(pName->getCString(), 1, nullptr) : nullptr) {
                frames->addObject(pFrame);
                pFrame->release();
            }
        }
        if (frames->count() == 0) continue;
        addAnimation(CCAnimation::create(frames, delay, 1), pElement->getStrKey());
    }
}

void CCAnimationCache::parseVersion2(CCDictionary* animations) {
    // Format 2: "frames" holds step dictionaries ("spriteframe", "delayUnits", optional
    // "notification" user info); non-dictionary steps and uncached frames are skipped, but the
    // animation is stored even if no step survives.
    CCDictElement* pElement = nullptr;
    CCDICT_FOREACH(animations, pElement) {
        CCDictionary* animDict = dynamic_cast<CCDictionary*>(pElement->getObject());
        CCArray* steps = entry<CCArray>(animDict, "frames");
        if (!steps) continue;
        // An empty "loops" string falls back to 1 loop below; "3" gives 3.
        const std::string loops = animDict->valueForKey("loops")->getCString();
        const bool restoreOriginalFrame = animDict->valueForKey("restoreOriginalFrame")->boolValue();
        CCArray* frames = CCArray::createWithCapacity(steps->count());
        CCObject* pObject = nullptr;
        CCARRAY_FOREACH(steps, pObject) {
            CCDictionary* step = dynamic_cast<CCDictionary*>(pObject);
            if (!step) continue;
            CCAnimationFrame* pFrame =
                cachedFrame(step->valueForKey("spriteframe")->getCString(),
                            step->valueForKey("delayUnits")->floatValue(), entry<CCDictionary>(step, "notification"));
            if (!pFrame) continue;
            frames->addObject(pFrame);
            pFrame->release();
        }
        const float delayPerUnit = animDict->valueForKey("delayPerUnit")->floatValue();
        const unsigned int loopCount = loops.empty() ? 1u : static_cast<unsigned int>(CCString(loops).intValue());
        // addAnimation stores it; the release below drops this function's reference.
        CCAnimation* pAnimation = new CCAnimation();
        pAnimation->initWithAnimationFrames(frames, delayPerUnit, loopCount);
        pAnimation->setRestoreOriginalFrame(restoreOriginalFrame);
        addAnimation(pAnimation, pElement->getStrKey());
        pAnimation->release();
    }
}

void CCAnimationCache::addAnimationsWithDictionary(CCDictionary* dictionary, const char* plist) {
    // Without an "animations" dictionary nothing is read; without "properties" the format is 1 and
    // no sheet is loaded.
    CCDictionary* animations = entry<CCDictionary>(dictionary, "animations");
    if (!animations) return;
    int format = 1;
    if (CCDictionary* properties = entry<CCDictionary>(dictionary, "properties")) {
        format = properties->valueForKey("format")->intValue();
        CCObject* pObject = nullptr;
        // Sheets are loaded into the sprite-frame cache before parsing, because both parsers find
        // frames only there. A relative sheet name is resolved against the plist path when one is
        // given.
        CCARRAY_FOREACH(entry<CCArray>(properties, "spritesheets"), pObject) {
            CCString* pSheet = dynamic_cast<CCString*>(pObject);
            if (!pSheet) continue;
            const char* sheet = pSheet->getCString();
            if (plist) sheet = CCFileUtils::sharedFileUtils()->fullPathFromRelativeFile(sheet, plist);
            CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
        }
    }
    CCAnimationCache* pShared = sharedAnimationCache();
    // Any format other than 1 or 2 parses nothing, though its sheets are already loaded.
    if (format == 1) {
        pShared->parseVersion1(animations);
    } else if (format == 2) {
        pShared->parseVersion2(animations);
    }
}

void CCAnimationCache::addAnimationsWithFile(const char* plist) {
    // A null name is looked up as an empty one; the original name, not the full path, is passed on
    // for resolving sheets.
    std::string full = CCFileUtils::sharedFileUtils()->fullPathForFilename(plist ? plist : "");
    CCDictionary* dict = CCDictionary::createWithContentsOfFile(full.c_str());
    if (!dict) {
        CCLog("CCAnimationCache: cannot read animation file '%s'", full.c_str());
        return;
    }
    addAnimationsWithDictionary(dict, plist);
}

}  // namespace e2d

// CCAnimationCache: the process-wide store of animations by name, and the reader
// of animation property lists (formats 1 and 2) over the sprite-frame cache.
#pragma once

#include "base/CCObject.h"

namespace e2d {

class CCAnimation;
class CCDictionary;

class CCAnimationCache : public CCObject {
public:
    CCAnimationCache();
    ~CCAnimationCache() override;

    // The instance, created empty on first use.
    static CCAnimationCache* sharedAnimationCache();
    // Releases the instance and forgets it.
    static void purgeSharedAnimationCache();

    bool init();
    // Stores the animation under the name, replacing an earlier one.
    void addAnimation(CCAnimation* animation, const char* name);
    void removeAnimationByName(const char* name);
    // Owned by the cache; null when none (or a null name).
    CCAnimation* animationByName(const char* name);
    unsigned int getAnimationCount() const;

    // Reads an animation-file dictionary; plist (may be null) resolves its sheets.
    void addAnimationsWithDictionary(CCDictionary* dictionary, const char* plist = nullptr);
    // A file that cannot be read is logged and adds nothing.
    void addAnimationsWithFile(const char* plist);

private:
    void parseVersion1(CCDictionary* animations);
    void parseVersion2(CCDictionary* animations);

    CCDictionary* m_pAnimations;  // name -> animation
};

}  // namespace e2d

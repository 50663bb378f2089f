// CCSpriteFrameCache: the process-wide store of sprite frames by name and alias,
// filled from sprite-sheet property lists (formats 0 to 3), each sheet read once.
#pragma once

#include <set>
#include <string>

#include "base/CCObject.h"

namespace e2d {

class CCDictionary;
class CCSpriteFrame;
class CCTexture2D;

class CCSpriteFrameCache : public CCObject {
public:
    CCSpriteFrameCache();
    ~CCSpriteFrameCache() override;

    // The instance, created empty on first use.
    static CCSpriteFrameCache* sharedSpriteFrameCache();
    // Releases the instance; the next call makes a new, empty one.
    static void purgeSharedSpriteFrameCache();

    // Loads a sheet and its texture once (recorded only when a texture was had).
    void addSpriteFramesWithFile(const char* pszPlist);
    // With the texture of a file; nothing without one.
    void addSpriteFramesWithFile(const char* plist, const char* textureFileName);
    // With a texture; the sheet is not recorded as loaded.
    void addSpriteFramesWithFile(const char* pszPlist, CCTexture2D* pobTexture);
    // Adds the frames of a sheet dictionary that are neither cached nor resource
    // file names; bad entries are logged and skipped. Frames added.
    unsigned int addSpriteFramesWithDictionary(CCDictionary* dictionary, CCTexture2D* texture);
    // Stores (or replaces) the frame under the name.
    void addSpriteFrame(CCSpriteFrame* pobFrame, const char* pszFrameName);
    // The frame (following one alias step), or null; owned by the cache.
    CCSpriteFrame* spriteFrameByName(const char* pszName);

    void removeSpriteFrames();
    // The frames nobody but the cache holds.
    void removeUnusedSpriteFrames();
    // By name or alias; every sheet may be read again afterwards.
    void removeSpriteFrameByName(const char* pszName);
    void removeSpriteFramesFromFile(const char* plist);
    void removeSpriteFramesFromDictionary(CCDictionary* dictionary);
    void removeSpriteFramesFromTexture(CCTexture2D* texture);

    unsigned int getFrameCount() const;
    unsigned int getAliasCount() const;
    bool isSheetLoaded(const char* pszPlist) const { return pszPlist && m_loadedFileNames.count(pszPlist) > 0; }

private:
    // Format 3 aliases of a frame.
    void addAliases(CCDictionary* frameDict, const std::string& frameName);

    CCDictionary* m_pSpriteFrames;         // name -> frame
    CCDictionary* m_pSpriteFramesAliases;  // alias -> CCString frame name
    std::set<std::string> m_loadedFileNames;
};

// The frame a sheet's entry describes in the given format, with its pixels over
// the texture (+1, caller releases); null (logged) when the entry is unusable.
CCSpriteFrame* ccSpriteFrameFromSheetEntry(CCDictionary* frameDict, int format, CCTexture2D* texture,
                                           const char* pszName);

}  // namespace e2d

// CCSpriteFrameCache: the shared instance, reading sheets into frames and
// aliases, lookups, and the removals.
#include "sprites/CCSpriteFrameCache.h"

#include <string>
#include <vector>

#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "platform/CCCommon.h"
#include "sprites/CCSpriteFrame.h"
#include "support/CCFileUtils.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace e2d {

namespace {

// The shared instance is created on first request and released by purge.
CCSpriteFrameCache* s_pSharedSpriteFrameCache = nullptr;

// The sheet's dictionary (+1), or null.
CCDictionary* readSheet(const char* pszPlist, std::string* pFullPath = nullptr) {
    // A null name is looked up as an empty string. The full path is reported to the caller when
    // asked for.
    std::string full = CCFileUtils::sharedFileUtils()->fullPathForFilename(pszPlist ? pszPlist : "");
    if (pFullPath) *pFullPath = full;
    return CCDictionary::createWithContentsOfFileThreadSafe(full.c_str());
}

CCDictionary* dictionaryFor(CCDictionary* d, const char* key) {
    // Gives null when the dictionary is null, the key is missing, or the value is not a
    // dictionary.
    return d ? dynamic_cast<CCDictionary*>(d->objectForKey(key)) : nullptr;
}

// The texture of a sheet without a texture file name: the sheet's name up to its
// last "." (the whole name when there is none) and ".png".
std::string fallbackTexturePath(const std::string& plist) {
    const size_t dot = plist.find_last_of('.');
    const size_t slash = plist.find_last_of('/');
    // A dot that comes before the last slash belongs to a directory, not an extension. So
    // "sheets/hero.plist" gives "sheets/hero.png", and "a.b/sheet" gives "a.b/sheet.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return plist + ".png";
    return plist.substr(0, dot) + ".png";
}

}  // namespace

CCSpriteFrameCache::CCSpriteFrameCache()
    : m_pSpriteFrames(new CCDictionary()), m_pSpriteFramesAliases(new CCDictionary()) {}

CCSpriteFrameCache::~CCSpriteFrameCache() {
    CC_SAFE_RELEASE(m_pSpriteFrames);
    CC_SAFE_RELEASE(m_pSpriteFramesAliases);
}

CCSpriteFrameCache* CCSpriteFrameCache::sharedSpriteFrameCache() {
    // This is created lazily, with no arguments, and kept until purged.
    if (!s_pSharedSpriteFrameCache) s_pSharedSpriteFrameCache = new CCSpriteFrameCache();
    return s_pSharedSpriteFrameCache;
}

void CCSpriteFrameCache::purgeSharedSpriteFrameCache() { CC_SAFE_RELEASE_NULL(s_pSharedSpriteFrameCache); }

unsigned int CCSpriteFrameCache::getFrameCount() const { return m_pSpriteFrames->count(); }

unsigned int CCSpriteFrameCache::getAliasCount() const { return m_pSpriteFramesAliases->count(); }

// ===== adding =====

unsigned int CCSpriteFrameCache::addSpriteFramesWithDictionary(CCDictionary* dictionary, CCTexture2D* texture) {
    CCDictionary* metadata = dictionaryFor(dictionary, "metadata");
    CCDictionary* frames = dictionaryFor(dictionary, "frames");
    if (!frames) {
        CCLogHookReport("dictionary have no frames item");
        return 0;
    }
    // A sheet with no metadata is read as format 0. Only formats 0 to 3 are accepted.
    const int format = metadata ? metadata->valueForKey("format")->intValue() : 0;
    if (format < 0 || format > 3) {
        CCLog("CCSpriteFrameCache: unknown sheet format %d; no frames added", format);
        return 0;
    }
    CCFileUtils* pUtils = CCFileUtils::sharedFileUtils();
    unsigned int added = 0;
    CCDictElement* pElement = nullptr;
    CCDICT_FOREACH(frames, pElement) {
        const std::string& name = pElement->getStrKeyString();
        // Entries whose key names an existing file are skipped.
        if (pUtils->isFileExist(name)) continue;
        // A name already cached keeps its existing frame. The first sheet to supply a name wins.
        if (m_pSpriteFrames->objectForKey(name)) continue;
        CCDictionary* frameDict = dynamic_cast<CCDictionary*>(pElement->getObject());
        if (!frameDict) {
            CCLog("CCSpriteFrameCache: frame '%s' is not a dictionary; skipped", name.c_str());
            continue;
        }
        // On success, the frame comes back at +1. A null result means the entry was unusable, and
        // that has already been logged.
        CCSpriteFrame* pFrame = ccSpriteFrameFromSheetEntry(frameDict, format, texture, name.c_str());
        if (!pFrame) continue;
        // Aliases are recorded only for format 3, and before the frame itself is stored.
        if (format == 3) addAliases(frameDict, name);
        m_pSpriteFrames->setObject(pFrame, name);
        // The dictionary now holds its own reference, so the creation reference is dropped and the
        // cache is left as the frame's sole owner.
        pFrame->release();
        ++added;
    }
    return added;
}

void CCSpriteFrameCache::addAliases(CCDictionary* frameDict, const std::string& frameName) {
    // Non-string aliases are skipped. An existing alias is reported and then overwritten, so the
    // last frame to claim an alias gets it.
    CCArray* aliases = dynamic_cast<CCArray*>(frameDict->objectForKey("aliases"));
    CCObject* pObject = nullptr;
    CCARRAY_FOREACH(aliases, pObject) {
        CCString* pAlias = dynamic_cast<CCString*>(pObject);
        if (!pAlias) continue;
        const std::string alias = pAlias->getCString();
        if (m_pSpriteFramesAliases->objectForKey(alias))
            CCLog("engine: WARNING: an alias with name %s already exists", alias.c_str());
        // The alias maps to the frame's name, not to the frame, and is resolved at each lookup.
        m_pSpriteFramesAliases->setObject(CCString::create(frameName), alias);
    }
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* pszPlist, CCTexture2D* pobTexture) {
    // This form never records the sheet as loaded, so every call reads the file again.
    CCDictionary* dict = readSheet(pszPlist);
    if (!dict) {
        CCLog("CCSpriteFrameCache: cannot read sheet '%s'", pszPlist ? pszPlist : "");
        return;
    }
    addSpriteFramesWithDictionary(dict, pobTexture);
    dict->release();
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist, const char* textureFileName) {
    // A texture that cannot be had means the sheet is not read at all.
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(textureFileName);
    if (texture) addSpriteFramesWithFile(plist, texture);
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* pszPlist) {
    // The loaded set is keyed by the string as given, not by its full path.
    if (!pszPlist || m_loadedFileNames.count(pszPlist)) return;
    std::string full;
    CCDictionary* dict = readSheet(pszPlist, &full);
    if (!dict) {
        CCLogHookReport("Couldn't make dictionay for file %s", full.c_str());
        return;
    }
    std::string texturePath;
    CCDictionary* metadata = dictionaryFor(dict, "metadata");
    const char* textureName = metadata ? metadata->valueForKey("textureFileName")->getCString() : "";
    if (textureName[0]) {
        // A texture name in the metadata is resolved relative to the sheet.
        texturePath = CCFileUtils::sharedFileUtils()->fullPathFromRelativeFile(textureName, pszPlist);
    } else {
        // The fallback is built from the name as given, not from the full path.
        texturePath = fallbackTexturePath(pszPlist);
    }
    // The sheet is recorded only once a texture was obtained, so a failed texture load can be
    // retried later.
    if (CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(texturePath.c_str())) {
        addSpriteFramesWithDictionary(dict, texture);
        m_loadedFileNames.insert(pszPlist);
    }
    // This drops the reference readSheet returned.
    dict->release();
}

void CCSpriteFrameCache::addSpriteFrame(CCSpriteFrame* pobFrame, const char* pszFrameName) {
    if (!pobFrame || !pszFrameName) return;
    // An existing frame under the name is replaced. Aliases and the loaded set are left as they
    // are.
    m_pSpriteFrames->setObject(pobFrame, pszFrameName);
}

CCSpriteFrame* CCSpriteFrameCache::spriteFrameByName(const char* pszName) {
    if (!pszName) return nullptr;
    CCObject* pFrame = m_pSpriteFrames->objectForKey(pszName);
    if (!pFrame) {
        // Only one alias step is followed. An alias whose target frame was removed gives null.
        if (CCString* pTarget = dynamic_cast<CCString*>(m_pSpriteFramesAliases->objectForKey(pszName)))
            pFrame = m_pSpriteFrames->objectForKey(pTarget->getCString());
    }
    // Only CCSpriteFrame values are stored in this dictionary by the code shown here.
    return static_cast<CCSpriteFrame*>(pFrame);
}

// ===== removing =====

void CCSpriteFrameCache::removeSpriteFrames() {
    m_pSpriteFrames->removeAllObjects();
    m_pSpriteFramesAliases->removeAllObjects();
    // With nothing cached, every sheet may be read again.
    m_loadedFileNames.clear();
}

void CCSpriteFrameCache::removeUnusedSpriteFrames() {
    std::vector<std::string> unused;
    CCDictElement* pElement = nullptr;
    CCDICT_FOREACH(m_pSpriteFrames, pElement) {
        // A retain count of 1 means the dictionary holds the only reference. Names are collected
        // first so the dictionary is not changed while it is being iterated.
        if (pElement->getObject()->retainCount() == 1) unused.push_back(pElement->getStrKeyString());
    }
    for (const std::string& name : unused) m_pSpriteFrames->removeObjectForKey(name);
    // The whole loaded set is cleared, so sheets that lost frames can be read in again.
    if (!unused.empty()) m_loadedFileNames.clear();
}

void CCSpriteFrameCache::removeSpriteFrameByName(const char* pszName) {
    if (!pszName) return;
    // Removing by alias removes the target frame and that alias. Other aliases to the same frame
    // stay, and they then resolve to null.
    if (CCString* pTarget = dynamic_cast<CCString*>(m_pSpriteFramesAliases->objectForKey(pszName))) {
        m_pSpriteFrames->removeObjectForKey(pTarget->getCString());
        m_pSpriteFramesAliases->removeObjectForKey(pszName);
    } else {
        m_pSpriteFrames->removeObjectForKey(pszName);
    }
    // The set is cleared even when nothing matched.
    m_loadedFileNames.clear();
}

void CCSpriteFrameCache::removeSpriteFramesFromFile(const char* plist) {
    // The sheet is read again only to learn its frame names. Its aliases are not removed.
    CCDictionary* dict = readSheet(plist);
    if (!dict) {
        CCLog("CCSpriteFrameCache: cannot read sheet '%s'; nothing removed", plist ? plist : "");
        return;
    }
    removeSpriteFramesFromDictionary(dict);
    // This is erased by the name as given, the same key addSpriteFramesWithFile records.
    m_loadedFileNames.erase(plist);
    dict->release();
}

void CCSpriteFrameCache::removeSpriteFramesFromDictionary(CCDictionary* dictionary) {
    CCDictionary* frames = dictionaryFor(dictionary, "frames");
    std::vector<std::string> names;
    CCDictElement* pElement = nullptr;
    CCDICT_FOREACH(frames, pElement) {
        // Only names currently cached are collected, and they are removed after the walk ends.
        if (m_pSpriteFrames->objectForKey(pElement->getStrKeyString())) names.push_back(pElement->getStrKeyString());
    }
    for (const std::string& name : names) m_pSpriteFrames->removeObjectForKey(name);
}

void CCSpriteFrameCache::removeSpriteFramesFromTexture(CCTexture2D* texture) {
    std::vector<std::string> names;
    CCDictElement* pElement = nullptr;
    CCDICT_FOREACH(m_pSpriteFrames, pElement) {
        // getTexture resolves frames that only hold a file name through the texture cache, which
        // may load that image.
        if (static_cast<CCSpriteFrame*>(pElement->getObject())->getTexture() == texture)
            names.push_back(pElement->getStrKeyString());
    }
    for (const std::string& name : names) m_pSpriteFrames->removeObjectForKey(name);
}

}  // namespace e2d

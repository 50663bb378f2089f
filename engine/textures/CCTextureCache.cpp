// CCTextureCache: synchronous loads with the placeholder, the PVR, ETC1 and
// image entries, removal and the dump. Asynchronous loads are in
// CCTextureCacheAsync.cpp.
#include "textures/CCTextureCache.h"

#include <cctype>
#include <string>
#include <vector>

#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "labels/CCLabelTTF.h"
#include "platform/CCCommon.h"
#include "support/CCFileUtils.h"
#include "support/CCImage.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureLoader.h"

namespace e2d {

namespace {

// Created by the first sharedTextureCache call; the destructor nulls it when this instance goes.
CCTextureCache* s_pSharedTextureCache = nullptr;

std::string lowerCase(const std::string& text) {
    std::string strLower(text);
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    for (char& c : strLower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return strLower;
}

// Image format of a lower-case path, by the first ending it contains.
CCImage::EImageFormat formatForLowerPath(const std::string& lower) {
    // Checked in table order, and an ending may appear anywhere in the path: "a.tiff" matches
    // ".tif" first, still giving TIFF, and "a.jpeg" matches only ".jpeg".
    static const struct {
        const char* pszEnding;
        CCImage::EImageFormat eFormat;
    } kEndings[] = {{".png", CCImage::kFmtPng},  {".jpg", CCImage::kFmtJpg},   {".jpeg", CCImage::kFmtJpg},
                    {".tif", CCImage::kFmtTiff}, {".tiff", CCImage::kFmtTiff}, {".webp", CCImage::kFmtWebp}};
    for (const auto& ending : kEndings) {
        if (lower.find(ending.pszEnding) != std::string::npos) return ending.eFormat;
    }
    return CCImage::kFmtUnKnown;
}

}  // namespace

// ===== the instance =====

CCTextureCache* CCTextureCache::sharedTextureCache() {
    if (s_pSharedTextureCache == nullptr) s_pSharedTextureCache = new CCTextureCache();
    return s_pSharedTextureCache;
}

void CCTextureCache::purgeSharedTextureCache() {
    if (s_pSharedTextureCache == nullptr) return;
    // The completion timer holds the cache; drop it first so the release ends it.
    s_pSharedTextureCache->purgeAsyncLoading();
    CC_SAFE_RELEASE_NULL(s_pSharedTextureCache);
}

void CCTextureCache::reloadAllTextures() {}

CCTextureCache::CCTextureCache() : m_pTextures(new CCDictionary()), m_pLoader(nullptr), m_nAsyncRefCount(0) {}

CCTextureCache::~CCTextureCache() {
    delete m_pLoader;
    m_pLoader = nullptr;
    CC_SAFE_RELEASE(m_pTextures);
    // A cache released by other holders does not leave the shared pointer dangling.
    if (s_pSharedTextureCache == this) s_pSharedTextureCache = nullptr;
}

// ===== synchronous loads =====

void CCTextureCache::cacheTexture(CCTexture2D* texture, const char* key) {
    // Any insertion drops the remembered exact-key texture, since replacing a key could leave it
    // pointing at the old object.
    m_pExactTexture = nullptr;
    m_pTextures->setObject(texture, key);
}

CCTexture2D* CCTextureCache::placeholderFor(const char* path, const char* fullPath) {
    CCLogHookReport("CCTextureCache::addImage ERROR[%s]", path);
    CCTexture2D* pTexture = new CCTexture2D();
    // A single-space label texture in the default font at size 20 stands in for the missing image.
    pTexture->initWithString(" ", CCLabelTTF::getDefaultFontName(), 20);
    // Cached under the full path, so later addImage calls for this file return the placeholder
    // without retrying the load.
    cacheTexture(pTexture, fullPath);
    // The dictionary is now the only owner; the returned pointer stays valid while the entry
    // remains cached.
    pTexture->release();
    return pTexture;
}

CCTexture2D* CCTextureCache::addImage(const char* path) {
    if (path == nullptr) return nullptr;
    const std::string strFull = CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
    if (strFull.empty()) return nullptr;
    // The full path is resolved again inside textureForKey before the dictionary lookup.
    if (CCTexture2D* pCached = textureForKey(strFull.c_str())) return pCached;

    const std::string strLower = lowerCase(strFull);
    CCTexture2D* pTexture = nullptr;
    // Matched anywhere in the lower-cased path, so ".pvr.ccz" files also go this way; the full
    // path is passed, so the PVR entry caches under it too.
    if (strLower.find(".pvr") != std::string::npos) {
        pTexture = addPVRImage(strFull.c_str());
    } else if (strLower.find(".pkm") != std::string::npos) {
        pTexture = addETCImage(strFull.c_str());
    } else {
        CCImage* pImage = new CCImage();
        if (pImage->initWithImageFile(strFull.c_str(), formatForLowerPath(strLower))) {
            CCTexture2D* pNew = new CCTexture2D();
            if (pNew->initWithImage(pImage)) {
                cacheTexture(pNew, strFull.c_str());
                pTexture = pNew;
            } else {
                CCLogHookReport("engine: Couldn't create texture for file:%s in CCTextureCache", path);
            }
            // The cache holds its own reference when init succeeded; otherwise this release frees
            // the texture.
            pNew->release();
        }
        pImage->release();
    }
    // A failed decode, a failed texture, or a null from the PVR or ETC1 path all end in the
    // placeholder.
    return pTexture != nullptr ? pTexture : placeholderFor(path, strFull.c_str());
}

template <class Init>
CCTexture2D* CCTextureCache::addFileTexture(const char* path, Init init) {
    if (path == nullptr) return nullptr;
    // Looked up by the path exactly as passed, without resolving it, matching the key it is cached
    // under below.
    if (CCTexture2D* pCached = static_cast<CCTexture2D*>(m_pTextures->objectForKey(std::string(path)))) {
        return pCached;
    }
    const std::string strFull = CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
    CCTexture2D* pTexture = new CCTexture2D();
    if (!init(pTexture, strFull.c_str())) {
        pTexture->release();
        return nullptr;
    }
    cacheTexture(pTexture, path);
    // New reference plus the cache's makes two; after the pool drains, the cache alone holds it.
    pTexture->autorelease();
    return pTexture;
}

CCTexture2D* CCTextureCache::addPVRImage(const char* path) {
    return addFileTexture(path, [](CCTexture2D* t, const char* full) { return t->initWithPVRFile(full); });
}

CCTexture2D* CCTextureCache::addETCImage(const char* path) {
    return addFileTexture(path, [](CCTexture2D* t, const char* full) { return t->initWithETCFile(full); });
}

CCTexture2D* CCTextureCache::addUIImage(CCImage* image, const char* key) {
    if (image == nullptr) return nullptr;
    std::string strFull;
    // Without a key there is no lookup and nothing is cached.
    if (key != nullptr) {
        strFull = CCFileUtils::sharedFileUtils()->fullPathForFilename(key);
        if (CCTexture2D* pCached = textureForKey(strFull.c_str())) return pCached;
    }
    CCTexture2D* pTexture = new CCTexture2D();
    const bool bMade = pTexture->initWithImage(image);
    // With no key nothing below runs, so the caller keeps the reference from new, even when
    // initWithImage failed.
    if (key != nullptr) {
        // A texture without pixels is handed back but not kept under the key,
        // where it would answer every later request.
        if (bMade) {
            cacheTexture(pTexture, strFull.c_str());
        } else {
            CCLog("engine: CCTextureCache::addUIImage: no texture from the image for \"%s\"", key);
        }
        pTexture->autorelease();
    }
    return pTexture;
}

// ===== lookup and removal =====

CCTexture2D* CCTextureCache::textureForKey(const char* key) {
    if (key == nullptr) return nullptr;
    std::string strFull = CCFileUtils::sharedFileUtils()->fullPathForFilename(key);
    return static_cast<CCTexture2D*>(m_pTextures->objectForKey(strFull));
}

CCTexture2D* CCTextureCache::textureForExactKey(const char* key) {
    if (key == nullptr) return nullptr;
    return textureForExactKey(std::string(key));
}

CCTexture2D* CCTextureCache::textureForExactKey(const std::string& key) {
    // Repeated requests for the same key return without a dictionary lookup; only hits are
    // remembered, so a missing key is looked up every time.
    if (m_pExactTexture && key == m_strExactKey) return m_pExactTexture;
    CCTexture2D* pTexture = static_cast<CCTexture2D*>(m_pTextures->objectForKey(key));
    if (pTexture) {
        m_pExactTexture = pTexture;
        m_strExactKey = key;
    }
    return pTexture;
}

void CCTextureCache::removeTextureForKey(const char* key) {
    if (key == nullptr) return;
    // Dropped before removal, since removing the entry may free the remembered texture.
    m_pExactTexture = nullptr;
    m_pTextures->removeObjectForKey(CCFileUtils::sharedFileUtils()->fullPathForFilename(key));
}

void CCTextureCache::removeTexture(CCTexture2D* texture) {
    if (texture == nullptr) return;
    // Null when the texture is cached under no key; one texture may sit under several keys.
    CCArray* pKeys = m_pTextures->allKeysForObject(texture);
    if (pKeys == nullptr) return;
    m_pExactTexture = nullptr;
    for (unsigned int i = 0; i < pKeys->count(); ++i) {
        m_pTextures->removeObjectForKey(static_cast<CCString*>(pKeys->objectAtIndex(i))->getCString());
    }
}

void CCTextureCache::removeAllTextures() {
    m_pExactTexture = nullptr;
    m_pTextures->removeAllObjects();
}

void CCTextureCache::removeUnusedTextures() {
    if (m_pTextures->count() == 0) return;
    // Keys are collected first and removed after the walk, so the dictionary is not changed while
    // CCDICT_FOREACH iterates it.
    std::vector<std::string> unused;
    CCDictElement* pElement = nullptr;
    CCDICT_FOREACH(m_pTextures, pElement) {
        // A count of 1 means only the dictionary holds the texture.
        if (pElement->getObject()->retainCount() == 1) unused.push_back(pElement->getStrKeyString());
    }
    m_pExactTexture = nullptr;
    for (const std::string& key : unused) m_pTextures->removeObjectForKey(key);
}

unsigned int CCTextureCache::getTextureCount() const { return m_pTextures->count(); }

void CCTextureCache::dumpCachedTextureInfo() {
    unsigned int uCount = 0;
    unsigned long uTotalBytes = 0;
    CCDictElement* pElement = nullptr;
    CCDICT_FOREACH(m_pTextures, pElement) {
        CCTexture2D* pTexture = static_cast<CCTexture2D*>(pElement->getObject());
        long nBpp = pTexture->bitsPerPixelForFormat();
        // Width times height times bits per pixel over 8, with a negative bpp counted as zero: 512
        // x 256 at 32 bpp gives 524288 bytes, logged as 512 KB.
        unsigned long uBytes = static_cast<unsigned long>(pTexture->getPixelsWide()) * pTexture->getPixelsHigh() *
                               static_cast<unsigned long>(nBpp > 0 ? nBpp : 0) / 8;
        uTotalBytes += uBytes;
        ++uCount;
        CCLog("engine: \"%s\" rc=%lu id=%lu %lu x %lu @ %ld bpp => %lu KB", pElement->getStrKey(),
              static_cast<unsigned long>(pTexture->retainCount()), static_cast<unsigned long>(pTexture->getName()),
              static_cast<unsigned long>(pTexture->getPixelsWide()),
              static_cast<unsigned long>(pTexture->getPixelsHigh()), nBpp, uBytes / 1024);
    }
    CCLog("engine: CCTextureCache dumpDebugInfo: %ld textures, for %lu KB (%.2f MB)", static_cast<long>(uCount),
          uTotalBytes / 1024, static_cast<double>(static_cast<float>(uTotalBytes) / (1024.0f * 1024.0f)));
}

}  // namespace e2d

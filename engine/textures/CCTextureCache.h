// CCTextureCache: the process-wide store of textures keyed by the full path of
// their file; loads synchronously or through the loader thread, with a
// placeholder texture for files that cannot be loaded. Main thread only.
#pragma once

#include <string>

#include "base/CCObject.h"
#include "support/CCNotificationCenter.h"

namespace e2d {

class CCDictionary;
class CCImage;
class CCTexture2D;
class CCTextureLoader;

class CCTextureCache : public CCObject {
public:
    // The instance, created on first use.
    static CCTextureCache* sharedTextureCache();
    // Releases the instance (its loader thread is stopped and joined first).
    static void purgeSharedTextureCache();
    // Nothing to do on this platform: GL contexts are not lost.
    static void reloadAllTextures();

    CCTextureCache();
    ~CCTextureCache() override;

    // The texture of a file (cached, loaded, or the placeholder after a report);
    // owned by the cache. Null for a null path or an empty full path.
    CCTexture2D* addImage(const char* path);
    // Queues a load; the selector of the target (retained meanwhile) is called with
    // the texture on the main thread. A load that fails calls nothing.
    void addImageAsync(const char* path, CCObject* target, SEL_CallFuncO selector);
    // A PVR or ETC1 file cached under the path as passed; null on failure.
    CCTexture2D* addPVRImage(const char* path);
    CCTexture2D* addETCImage(const char* path);
    // A texture of a decoded image: cached under the key's full path (autoreleased),
    // or without a key a new uncached texture the caller owns (+1).
    CCTexture2D* addUIImage(CCImage* image, const char* key);

    // The texture cached under the key's full path, or null.
    CCTexture2D* textureForKey(const char* key);
    // The texture cached under exactly this key, or null: for the engine's own keys,
    // which name no file, so resolving them would only search the disk in vain.
    // The key found last is remembered until the cache changes (every blank sprite
    // asks for the same one).
    CCTexture2D* textureForExactKey(const char* key);
    CCTexture2D* textureForExactKey(const std::string& key);
    void removeTextureForKey(const char* key);
    // Removes every entry holding the texture.
    void removeTexture(CCTexture2D* texture);
    void removeAllTextures();
    // Removes the textures nobody but the cache holds.
    void removeUnusedTextures();
    // One CCLog line per texture and a total.
    void dumpCachedTextureInfo();
    // Drops every queued and finished asynchronous load (targets released, no
    // callbacks) and stops the loader thread; the next addImageAsync starts anew.
    void purgeAsyncLoading();

    // Completes finished asynchronous loads for up to 90% of dt (at least one).
    void addImageAsyncCallBack(float dt);
    // Asynchronous requests whose completion has not run yet.
    int getPendingAsyncCount() const { return m_nAsyncRefCount; }
    // Entries in the cache.
    unsigned int getTextureCount() const;

private:
    // Caches texture under key, replacing an entry there.
    void cacheTexture(CCTexture2D* texture, const char* key);
    // The reported failure of addImage: the placeholder, cached under fullPath.
    CCTexture2D* placeholderFor(const char* path, const char* fullPath);
    template <class Init>
    CCTexture2D* addFileTexture(const char* path, Init init);
    void unscheduleCallBack();

    CCDictionary* m_pTextures;
    // The last texture textureForExactKey found and its key; null once an entry is
    // added, replaced or removed.
    CCTexture2D* m_pExactTexture = nullptr;
    std::string m_strExactKey;
    CCTextureLoader* m_pLoader;
    int m_nAsyncRefCount;
};

}  // namespace e2d

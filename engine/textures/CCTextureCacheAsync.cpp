// CCTextureCache's asynchronous loads: requests to the loader thread, the
// time-boxed completion on the main thread, and the purge.
#include <string>

#include "base/CCDictionary.h"
#include "base/CCTime.h"
#include "director/CCDirector.h"
#include "director/CCScheduler.h"
#include "gl/CCConfiguration.h"
#include "support/CCFileUtils.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "textures/CCTextureLoader.h"
#include "textures/CCTexturePVR.h"

namespace e2d {

void CCTextureCache::addImageAsync(const char* path, CCObject* target, SEL_CallFuncO selector) {
    if (path == nullptr) return;
    const std::string strFull = CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
    if (CCTexture2D* pCached = static_cast<CCTexture2D*>(m_pTextures->objectForKey(strFull))) {
        if (target != nullptr && selector != nullptr) (target->*selector)(pCached);
        return;
    }
    if (m_pLoader == nullptr) {
        // The loader thread reads the configuration for PVR files: make it here.
        CCConfiguration::sharedConfiguration();
        CCImage::setPVRLoader(&CCTexturePVR::prepareForLoader);
        m_pLoader = new CCTextureLoader();
    }
    if (m_nAsyncRefCount == 0) {
        CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
            schedule_selector(CCTextureCache::addImageAsyncCallBack), this, 0, false);
    }
    ++m_nAsyncRefCount;
    CC_SAFE_RETAIN(target);
    m_pLoader->push(new _AsyncStruct{strFull, target, selector});
}

void CCTextureCache::unscheduleCallBack() {
    if (!CCDirector::hasSharedDirector()) return;
    CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(CCTextureCache::addImageAsyncCallBack), this);
}

void CCTextureCache::addImageAsyncCallBack(float dt) {
    cc_timeval tStart;
    CCTime::getTimeOfDay(&tStart);
    // Keeps the cache alive should a callback purge the shared instance.
    retain();
    for (;;) {
        _ImageInfo* pInfo = m_pLoader != nullptr ? m_pLoader->popResult() : nullptr;
        if (pInfo == nullptr) break;
        _AsyncStruct* pRequest = pInfo->asyncStruct;
        CCTexture2D* pTexture = nullptr;
        if (pInfo->image != nullptr) {
            // A decoded image that cannot become a texture (larger than the GL limit)
            // still completes the request: the target gets the texture object, which
            // holds no GL texture and is not cached.
            pTexture = new CCTexture2D();
            if (pTexture->initWithImage(pInfo->image)) cacheTexture(pTexture, pRequest->filename.c_str());
            pTexture->autorelease();
        }
        if (pTexture != nullptr && pRequest->target != nullptr && pRequest->selector != nullptr) {
            (pRequest->target->*pRequest->selector)(pTexture);
        }
        CC_SAFE_RELEASE(pRequest->target);
        CC_SAFE_RELEASE(pInfo->image);
        delete pRequest;
        delete pInfo;

        if (m_nAsyncRefCount > 0 && --m_nAsyncRefCount == 0) unscheduleCallBack();
        cc_timeval tNow;
        CCTime::getTimeOfDay(&tNow);
        double dElapsed = CCTime::diffMilliseconds(&tStart, &tNow) / 1000.0;
        if (!(dElapsed < static_cast<double>(dt * 0.9f)) || m_nAsyncRefCount == 0) break;
    }
    release();
}

void CCTextureCache::purgeAsyncLoading() {
    if (m_nAsyncRefCount != 0) {
        m_nAsyncRefCount = 0;
        unscheduleCallBack();
    }
    // Stops and joins the thread, then frees what was queued either way.
    delete m_pLoader;
    m_pLoader = nullptr;
}

}  // namespace e2d

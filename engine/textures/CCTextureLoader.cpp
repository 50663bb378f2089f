// The loader thread: one request at a time, each turned into a result (decoded or
// failed); it sleeps on its condition while nothing is queued.
#include "textures/CCTextureLoader.h"

#include "platform/CCThread.h"

namespace e2d {

// m_bQuit is set in the initialiser list before the thread starts, so run never reads it
// uninitialised.
CCTextureLoader::CCTextureLoader() : m_bQuit(false) { m_thread = std::thread(&CCTextureLoader::run, this); }

CCTextureLoader::~CCTextureLoader() {
    std::deque<_AsyncStruct*> requests;
    {
        std::lock_guard<std::mutex> oLock(m_requestLock);
        // Setting the flag and taking the queue under one lock means run, on waking, sees the quit
        // and takes no further request.
        m_bQuit = true;
        requests.swap(m_requests);
    }
    m_sleepCondition.notify_all();
    // Joined before m_results is touched: once the thread has ended, nothing else pushes there, so
    // no lock is needed.
    if (m_thread.joinable()) m_thread.join();
    // Requests never decoded and results never collected are freed here, their targets released
    // and no callbacks made.
    for (_AsyncStruct* pRequest : requests) discard(pRequest);
    for (_ImageInfo* pInfo : m_results) {
        discard(pInfo->asyncStruct);
        CC_SAFE_RELEASE(pInfo->image);
        delete pInfo;
    }
    m_results.clear();
}

void CCTextureLoader::discard(_AsyncStruct* request) {
    CC_SAFE_RELEASE(request->target);
    delete request;
}

void CCTextureLoader::push(_AsyncStruct* request) {
    {
        std::lock_guard<std::mutex> oLock(m_requestLock);
        m_requests.push_back(request);
    }
    // Notified after the lock is dropped, so the woken thread can take the mutex at once.
    m_sleepCondition.notify_one();
}

_ImageInfo* CCTextureLoader::popResult() {
    std::lock_guard<std::mutex> oLock(m_resultLock);
    // Null when nothing has finished; results leave in the order they were produced.
    if (m_results.empty()) return nullptr;
    _ImageInfo* pInfo = m_results.front();
    m_results.pop_front();
    return pInfo;
}

// Plain substring tests, case-sensitive except for the upper-case TIFF and WEBP spellings listed.
int CCTextureLoader::formatForName(const std::string& name) {
    auto has = [&name](const char* ending) { return name.find(ending) != std::string::npos; };
    if (has(".jpg") || has(".jpeg")) return CCImage::kFmtJpg;
    if (has(".png")) return CCImage::kFmtPng;
    if (has(".tiff") || has(".TIFF")) return CCImage::kFmtTiff;
    if (has(".pvr")) return kFmtPVR;
    if (has(".webp") || has(".WEBP")) return CCImage::kFmtWebp;
    return CCImage::kFmtUnKnown;
}

void CCTextureLoader::run() {
    for (;;) {
        _AsyncStruct* pRequest = nullptr;
        {
            // The test and the wait are under one lock: a request pushed meanwhile
            // cannot slip between them.
            std::unique_lock<std::mutex> oLock(m_requestLock);
            m_sleepCondition.wait(oLock, [this] { return m_bQuit || !m_requests.empty(); });
            // Quit wins over queued work; what is left in m_requests is freed by the destructor.
            if (m_bQuit) return;
            pRequest = m_requests.front();
            m_requests.pop_front();
        }
        CCThread oThread;
        // A pool for objects autoreleased while this request is decoded.
        oThread.createAutoreleasePool();
        const int nFormat = formatForName(pRequest->filename);
        CCImage* pImage = nullptr;
        // An unknown format skips decoding, giving a result with a null image, which the main
        // thread completes without a callback.
        if (nFormat != CCImage::kFmtUnKnown) {
            pImage = new CCImage();
            if (!pImage->initWithImageFileThreadSafe(pRequest->filename.c_str(),
                                                     static_cast<CCImage::EImageFormat>(nFormat))) {
                pImage->release();
                pImage = nullptr;
            }
        }
        // Failed decodes still produce a result, so the main thread's pending count still goes
        // down for them.
        _ImageInfo* pInfo = new _ImageInfo{pRequest, pImage, nFormat};
        std::lock_guard<std::mutex> oLock(m_resultLock);
        m_results.push_back(pInfo);
    }
}

}  // namespace e2d

// The texture cache's loader thread: takes file requests from the main thread,
// reads and decodes them (PVR files only prepared, no GL) and hands every request
// back, decoded or failed, through a result queue the main thread drains.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "support/CCImage.h"
#include "support/CCNotificationCenter.h"

namespace e2d {

// One asynchronous request; the target is retained while it is pending.
struct _AsyncStruct {
    std::string filename;  // full path
    CCObject* target;
    SEL_CallFuncO selector;
};

// One finished request: image null when the loader dropped it (an extension it
// does not take, a failed decode).
struct _ImageInfo {
    _AsyncStruct* asyncStruct;
    CCImage* image;
    int imageType;
};

class CCTextureLoader {
public:
    // Image format the loader uses for a ".pvr" name.
    static constexpr int kFmtPVR = 5;

    // Starts the thread.
    CCTextureLoader();
    // Stops and joins the thread; requests and results still queued are discarded
    // (targets released, images released).
    ~CCTextureLoader();

    // Queues a request (taking it over) and wakes the thread. Main thread.
    void push(_AsyncStruct* request);
    // The oldest finished request, or null. The caller owns it. Main thread.
    _ImageInfo* popResult();
    // Image format the loader thread gives a file name (case-sensitive), or
    // CCImage::kFmtUnKnown for a name it drops.
    static int formatForName(const std::string& name);

private:
    void run();
    static void discard(_AsyncStruct* request);

    std::mutex m_requestLock;
    std::condition_variable m_sleepCondition;
    std::deque<_AsyncStruct*> m_requests;
    bool m_bQuit;
    std::mutex m_resultLock;
    std::deque<_ImageInfo*> m_results;
    std::thread m_thread;
};

}  // namespace e2d

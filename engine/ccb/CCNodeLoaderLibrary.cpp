#include "ccb/CCNodeLoaderLibrary.h"

#include "ccb/CCNodeLoader.h"

namespace e2d {
namespace extension {

CCNodeLoaderLibrary::~CCNodeLoaderLibrary() {
    for (auto& entry : m_loaders) entry.second->release();
}

CCNodeLoaderLibrary* CCNodeLoaderLibrary::library() {
    CCNodeLoaderLibrary* lib = new CCNodeLoaderLibrary();
    lib->autorelease();
    return lib;
}

void CCNodeLoaderLibrary::registerCCNodeLoader(const char* pClassName, CCNodeLoader* pCCNodeLoader) {
    if (!pClassName || !pCCNodeLoader || getCCNodeLoader(pClassName)) return;
    pCCNodeLoader->retain();
    m_loaders.emplace_back(pClassName, pCCNodeLoader);
}

void CCNodeLoaderLibrary::unregisterCCNodeLoader(const char* pClassName) {
    if (!pClassName) return;
    for (auto it = m_loaders.begin(); it != m_loaders.end(); ++it) {
        if (it->first == pClassName) {
            it->second->release();
            m_loaders.erase(it);
            return;
        }
    }
}

CCNodeLoader* CCNodeLoaderLibrary::getCCNodeLoader(const char* pClassName) {
    if (!pClassName) return nullptr;
    for (auto& entry : m_loaders) {
        if (entry.first == pClassName) return entry.second;
    }
    return nullptr;
}

}  // namespace extension
}  // namespace e2d

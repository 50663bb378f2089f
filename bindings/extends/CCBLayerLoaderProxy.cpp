// The layer-proxy loader (see CCBLayerLoaderProxy.h).
#include "extends/CCBLayerLoaderProxy.h"

#include "VxLog.h"
#include "ccb/CCBReader.h"
#include "extends/CCBLayerProxy.h"
#include "extends/LuaProxySupport.h"
#include "script/CCLuaStack.h"

using namespace e2d;
using namespace e2d::extension;

CCBLayerLoaderProxy::~CCBLayerLoaderProxy() { unhook(); }

// Loaders come only from here, unhooked and autoreleased, so the caller must retain one it keeps.
CCBLayerLoaderProxy* CCBLayerLoaderProxy::loader() { return newAutoreleasedLoader<CCBLayerLoaderProxy>(); }

void CCBLayerLoaderProxy::hook(int handler) {
    ASSERT(m_handler == 0);
    m_handler = handler;
}

void CCBLayerLoaderProxy::unhook() { rzproxy::releaseHook(m_handler); }

// The parent is not used; every node this loader makes is a fresh layer proxy.
CCNode* CCBLayerLoaderProxy::createCCNode(CCNode*, CCBReader* pCCBReader) {
    CCBLayerProxy* pLayer = CCBLayerProxy::create();
    if (!pLayer) return nullptr;
    pLayer->setCascadeOpacityEnabled(true);
    pLayer->setBlendFunc(ccBlendFunc{GL_ZERO, GL_ONE});
    pLayer->setOpacity(255);
    // With no hook, or no stack, the layer is returned without being announced. Unlike the proxy's
    // events, the hook here gets no event name, only two arguments: the layer and the reader, or
    // nil in the reader's place.
    CCLuaStack* pStack = m_handler != 0 ? rzproxy::luaStack() : nullptr;
    if (pStack) {
        pStack->pushCCObject(pLayer, "CCBLayerProxy");
        if (pCCBReader) pStack->pushCCObject(pCCBReader, "CCBReader");
        else pStack->pushNil();
        pStack->executeFunctionByHandler(m_handler, 2);
    }
    return pLayer;
}

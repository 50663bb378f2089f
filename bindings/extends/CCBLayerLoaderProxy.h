// CCBLayerLoaderProxy: the scene-file loader that makes every node of its class a
// CCBLayerProxy and shows each to the script's hook (the new layer, the reader) as soon
// as it exists, before its properties and children are read, so that the script can
// hook the layer before the reader asks it to resolve anything. The colour layer's
// properties are read into it as for any colour layer.
#pragma once

#include "ccb/CCLayerLoader.h"

class CCBLayerLoaderProxy : public e2d::extension::CCLayerColorLoader {
public:
    CCBLayerLoaderProxy() : m_handler(0) {}
    // Releases the hook.
    ~CCBLayerLoaderProxy() override;

    // A new loader without a hook, autoreleased.
    static CCBLayerLoaderProxy* loader();

    // The handler id becomes the hook; one already set is logged and overwritten, not
    // released.
    void hook(int handler);
    // Releases the hook through the script engine.
    void unhook();
    int getHandler() const { return m_handler; }

protected:
    // A new layer proxy: cascading opacity, blending (GL_ZERO, GL_ONE) so that its
    // colour square leaves what lies behind unchanged, opacity 255; the file's
    // properties come after. NULL when the layer cannot be made.
    e2d::CCNode* createCCNode(e2d::CCNode* pParent, e2d::extension::CCBReader* pCCBReader) override;

private:
    int m_handler;
};

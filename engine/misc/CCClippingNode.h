// CCClippingNode: draws its children only where its stencil node draws (or,
// inverted, only where it does not), through one bit of the stencil buffer per
// nesting level. Without stencil bits the children are drawn unclipped.
#pragma once

#include "nodes/CCNode.h"

namespace e2d {

class CCClippingNode : public CCNode {
public:
    CCClippingNode();
    // Releases the stencil.
    ~CCClippingNode() override;

    // Without a stencil, or with one; never null.
    static CCClippingNode* create();
    static CCClippingNode* create(CCNode* pStencil);

    bool init() override;
    virtual bool init(CCNode* pStencil);

    // The stencil follows the node in and out of the running scene (when set).
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void visit() override;

    CCNode* getStencil() const { return m_pStencil; }
    void setStencil(CCNode* pStencil);
    // Below 1, stencil pixels of alpha at or below it do not clip.
    float getAlphaThreshold() const { return m_fAlphaThreshold; }
    void setAlphaThreshold(float fAlphaThreshold) { m_fAlphaThreshold = fAlphaThreshold; }
    bool isInverted() const { return m_bInverted; }
    void setInverted(bool bInverted) { m_bInverted = bInverted; }

protected:
    // Draws the stencil into this layer's bit, then the node clipped by it.
    void visitClipped();
    // Calls the stencil's own operation (a virtual call), unless there is no
    // stencil or the call came back round through the stencil.
    void forwardToStencil(void (CCNode::*pfnCall)());

    CCNode* m_pStencil;  // retained
    float m_fAlphaThreshold;
    bool m_bInverted;
    bool m_bForwarding;  // while a call is being passed on to the stencil

    // Shared by all clipping nodes: the stencil bits of the frame buffer (-1
    // until the first node is initialised) and the innermost layer in use
    // (-1 while no clipping node is being visited).
    static int s_nStencilBits;
    static int s_nLayer;
};

}  // namespace e2d

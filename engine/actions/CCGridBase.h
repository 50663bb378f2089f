// The grid a node may carry: while active, the node and its children are drawn into
// a texture and shown through a mesh. This is the part the node's visit calls; the
// grid kinds implement the capture and the mesh.
#pragma once

#include "base/CCObject.h"

namespace e2d {

class CCNode;

class CCGridBase : public CCObject {
public:
    bool isActive() const { return m_bActive; }

    // Starts the capture: called by the node after pushing its matrix, before its
    // own transform.
    virtual void beforeDraw() = 0;
    // Ends the capture and draws the mesh for the node, before its matrix is popped.
    virtual void afterDraw(CCNode* pTarget) = 0;

protected:
    CCGridBase() = default;

    bool m_bActive = false;
};

}  // namespace e2d

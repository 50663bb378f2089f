// CCScene: the root node the director runs; fills the window, centred on its anchor.
#pragma once

#include "nodes/CCNode.h"

namespace e2d {

class CCScene : public CCNode {
public:
    // Anchor (0.5, 0.5); the position names the bottom-left corner.
    CCScene();

    // Autoreleased; null when init fails.
    static CCScene* create();
    // Takes the director's window size as content size.
    bool init() override;
    // Whether this scene is a transition between two others: the director then lets
    // the transition run the enter and exit events.
    virtual bool isTransitionScene() const { return false; }
};

}  // namespace e2d

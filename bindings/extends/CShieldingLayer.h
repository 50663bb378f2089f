// CShieldingLayer: a plain layer that swallows every touch starting inside its
// area, ahead of almost every other touch receiver. The paging table view puts one
// over itself while its cells fly out, so taps reach nothing underneath.
#pragma once

#include "layers/CCLayer.h"

namespace e2d {
namespace extension {

// Priority at which the shield claims touches: before menus (-128) and controls.
const int kShieldingLayerTouchPriority = -256;

class CShieldingLayer : public CCLayer {
public:
    // A new touch-enabled shield, autoreleased; NULL when the layer cannot start.
    static CShieldingLayer* create();
    bool init() override;

    // A targeted, swallowing delegate at kShieldingLayerTouchPriority.
    void registerWithTouchDispatcher() override;
    // Claims a touch inside (position, content size), the point taken in the layer's
    // own space: the layer's area only while it stands at (0, 0). A NULL touch is refused.
    bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;
};

}  // namespace extension
}  // namespace e2d

// CCScrollViewEx: the framework's own scroll view for the scripts. The engine's scroll
// view (a window of fixed size onto a larger container, pinch zoom, scissor clipping)
// with the framework's drag feel (no inch threshold, rubber-band damping beyond the
// ends, a slower fling that stops at the ends, insets of a whole view) and a
// proportional scroll bar of two nine-slice sprites. Buttons inside it recognise it by
// its tag (kExtendedScrollViewTag).
#pragma once

#include "extends/ScrollViewSupport.h"
#include "gui/CCScrollView.h"

namespace e2d {
namespace extension {

class CCScale9Sprite;
class CCScrollViewEx;

// The same values as the engine view's directions.
enum CCScrollViewExDirection {
    kCCScrollViewExDirectionNone = -1,
    kCCScrollViewExDirectionHorizontal = 0,
    kCCScrollViewExDirectionVertical,
    kCCScrollViewExDirectionBoth
};

class CCScrollViewExDelegate {
public:
    virtual ~CCScrollViewExDelegate() {}
    virtual void scrollViewDidScroll(CCScrollViewEx* view) = 0;
    virtual void scrollViewDidZoom(CCScrollViewEx* view) = 0;
};

class CCScrollViewEx : public CCScrollView {
public:
    // A new view of the size over the container (a new layer when NULL), autoreleased;
    // NULL when it cannot start.
    static CCScrollViewEx* create(CCSize size, CCNode* container = nullptr);
    // A new 200 x 200 view, autoreleased.
    static CCScrollViewEx* create();
    bool initWithViewSize(CCSize size, CCNode* container = nullptr) override;

    // ---- geometry
    // The container's content size (the node's own size stays the view size, which
    // the const form answers).
    const CCSize& getContentSize() const override { return CCLayer::getContentSize(); }
    virtual CCSize getContentSize();
    // The insets allow a whole view beyond each end.
    void updateInset() override;

    // ---- container and settings
    // NULL is ignored; the old container and the bars inside it go.
    void setContainer(CCNode* node);
    using CCScrollView::setDirection;
    virtual void setDirection(CCScrollViewExDirection eDirection) {
        CCScrollView::setDirection(static_cast<CCScrollViewDirection>(eDirection));
    }
    CCScrollViewExDirection getDirection() const { return static_cast<CCScrollViewExDirection>(m_eDirection); }

    // ---- scroll bar
    // The bar and its background (optional) go into the container at z order 255,
    // held while set; the previous ones are removed (a bar given again stays); a NULL
    // bar only removes.
    void setScrollBar(CCScale9Sprite* pBar, CCScale9Sprite* pBackground);
    void setScrollOffset(float fOffset) { m_fScrollOffset = fOffset; }
    void layoutScrollBar();
    virtual void updateScrollBarPosition();

    // ---- touch: targeted at priority 0, not swallowing
    void registerWithTouchDispatcher() override;

protected:
    void dragMoved(CCTouch* pFinger) override;
    void startFling() override;
    void containerMoved() override { updateScrollBarPosition(); }

private:
    void flingStep(float dt);

    CScrollBars m_oScrollBars;  // children of the container
    float m_fScrollOffset = 0.0f;
};

}  // namespace extension
}  // namespace e2d

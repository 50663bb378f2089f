// CCScrollViewEx: the framework's own scroll view for the scripts. A window of fixed
// size onto a larger container, with the framework's drag feel (no inch threshold,
// rubber-band damping beyond the ends, a slower fling that stops at the ends), pinch
// zoom, scissor clipping and a proportional scroll bar of two nine-slice sprites.
// Buttons inside it recognise it by its tag (kExtendedScrollViewTag).
#pragma once

#include "actions/CCActionTween.h"
#include "base/CCArray.h"
#include "extends/ScrollViewSupport.h"
#include "input/CCTouch.h"
#include "layers/CCLayer.h"

namespace e2d {
namespace extension {

class CCScale9Sprite;
class CCScrollViewEx;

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

class CCScrollViewEx : public CCLayer, public CCActionTweenDelegate {
public:
    CCScrollViewEx();
    ~CCScrollViewEx() override;

    // A new view of the size over the container (a new layer when NULL), autoreleased;
    // NULL when it cannot start.
    static CCScrollViewEx* create(CCSize size, CCNode* container = nullptr);
    // A new 200 x 200 view, autoreleased.
    static CCScrollViewEx* create();
    bool init() override;
    bool initWithViewSize(CCSize size, CCNode* container = nullptr);

    // ---- geometry
    void setViewSize(CCSize size);
    CCSize getViewSize() const { return m_tViewSize; }
    // The container's content size; the insets then allow a whole view beyond each end.
    void setContentSize(const CCSize& size) override;
    // The container's content size (the node's own size stays the view size, which
    // the const form still answers).
    using CCLayer::getContentSize;
    virtual CCSize getContentSize();
    void updateInset();
    CCPoint minContainerOffset();
    CCPoint maxContainerOffset();
    bool isNodeVisible(CCNode* node);
    // The view in world space.
    CCRect getWorldViewRect();

    // ---- moving and zooming from code
    void setContentOffset(CCPoint offset, bool animated = false);
    CCPoint getContentOffset();
    void setContentOffsetInDuration(CCPoint offset, float dt);
    void setZoomScale(float s);
    void setZoomScale(float s, bool animated);
    float getZoomScale();
    void setZoomScaleInDuration(float s, float dt);
    void updateTweenAction(float value, const char* key) override;

    // ---- container and children
    // NULL is ignored; the old container and the bars inside it go.
    void setContainer(CCNode* node);
    CCNode* getContainer() { return m_pContainer; }
    void addChild(CCNode* child, int zOrder, int tag) override;
    void addChild(CCNode* child, int zOrder) override;
    void addChild(CCNode* child) override;
    void pause(CCObject* sender);
    void resume(CCObject* sender);

    // ---- settings
    virtual void setDirection(CCScrollViewExDirection eDirection) { m_eDirection = eDirection; }
    CCScrollViewExDirection getDirection() const { return m_eDirection; }
    bool isDragging() const { return m_bDragging; }
    bool isTouchMoved() const { return m_bTouchMoved; }
    bool isBounceable() const { return m_bBounceable; }
    void setBounceable(bool bBounceable) { m_bBounceable = bBounceable; }
    bool isClippingToBounds() const { return m_bClippingToBounds; }
    void setClippingToBounds(bool bClipping) { m_bClippingToBounds = bClipping; }

    // ---- scroll bar
    // The bar and its background (optional) go into the container at z order 255; the
    // previous ones are removed; a NULL bar only removes.
    void setScrollBar(CCScale9Sprite* pBar, CCScale9Sprite* pBackground);
    void setScrollOffset(float fOffset) { m_fScrollOffset = fOffset; }
    void layoutScrollBar();
    virtual void updateScrollBarPosition();

    // ---- touch and drawing
    void registerWithTouchDispatcher() override;
    void setTouchEnabled(bool enabled) override;
    bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) override;
    void visit() override;

private:
    void decelerateStep(float dt);
    void snapContainerIntoBounds(bool animated);
    void onAnimatedScrollStep(float dt);
    void onAnimatedScrollEnd(CCNode* sender);
    void onAnimatedScrollBarEnd(CCNode* sender);
    void dragStep(CCTouch* pTouch);
    void pinchStep();
    CCPoint clampIntoInsets(const CCPoint& point) const;
    bool holds(CCTouch* pTouch) const { return m_pTouches && m_pTouches->containsObject(pTouch); }

    CCScale9Sprite* m_pScrollBar;            // a child of the container
    CCScale9Sprite* m_pScrollBarBackground;  // a child of the container
    float m_fScrollOffset;
    CCScrollViewExDelegate* m_pDelegate;  // not retained
    CCScrollViewExDirection m_eDirection;
    bool m_bDragging;
    CCNode* m_pContainer;  // held as a child
    bool m_bTouchMoved;
    CCPoint m_fMaxInset;
    CCPoint m_fMinInset;
    bool m_bBounceable;
    bool m_bClippingToBounds;
    CCPoint m_tScrollDistance;
    CCPoint m_tTouchPoint;
    float m_fTouchLength;
    CCArray* m_pTouches;  // owned
    CCSize m_tViewSize;
    float m_fMinScale;
    float m_fMaxScale;
    CCRect m_tParentScissorRect;  // the enclosing scissor box while drawing
    bool m_bScissorRestored;
};

}  // namespace extension
}  // namespace e2d

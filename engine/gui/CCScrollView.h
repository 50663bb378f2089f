// CCScrollView: a layer showing a window of fixed size (the view size) onto a larger
// node, the container, which one finger drags, two fingers pinch and a fling carries
// on frame by frame; it bounces back at the edges, clips its drawing to the view with
// the GL scissor, tells a delegate of every scroll and zoom and keeps script handler
// ids by kind for the script glue.
#pragma once

#include <map>

#include "actions/CCActionTween.h"
#include "layers/CCLayer.h"

namespace e2d {

class CCArray;

namespace extension {

class CCScrollView;

// A fixed underlying type: scripts may store any int as a direction.
enum CCScrollViewDirection : int {
    kCCScrollViewDirectionNone = -1,
    kCCScrollViewDirectionHorizontal = 0,
    kCCScrollViewDirectionVertical = 1,
    kCCScrollViewDirectionBoth = 2,
};

// Handler kinds of a plain scroll view (the table view adds kinds 2 to 8).
enum {
    kScrollViewScroll = 0,
    kScrollViewZoom = 1,
};

class CCScrollViewDelegate {
public:
    virtual ~CCScrollViewDelegate() {}
    virtual void scrollViewDidScroll(CCScrollView* view) = 0;
    virtual void scrollViewDidZoom(CCScrollView* view) = 0;
};

// The key under which the zoom tween hands its values to the view.
extern const char* const kCCScrollViewZoomKey;

class CCScrollView : public CCLayer, public CCActionTweenDelegate {
public:
    // The handler kinds again, as the class's own constants (scripts find them in the class).
    enum {
        kScrollViewScroll = extension::kScrollViewScroll,
        kScrollViewZoom = extension::kScrollViewZoom,
    };

    CCScrollView();
    // Releases the touches and forgets the scroll and zoom handlers.
    ~CCScrollView() override;

    // Autoreleased; null when the initialisation fails.
    static CCScrollView* create(CCSize size, CCNode* container = nullptr);
    static CCScrollView* create();
    // A 200 x 200 view with a container of its own.
    bool init() override;
    // A null container: a new layer anchored at its bottom-left corner.
    virtual bool initWithViewSize(CCSize size, CCNode* container = nullptr);

    // ===== geometry =====
    void setViewSize(CCSize size);
    CCSize getViewSize() const { return m_tViewSize; }
    // The container's size (and the insets); nothing without a container.
    void setContentSize(const CCSize& size) override;
    const CCSize& getContentSize() const override;
    // The fling bounds: the offsets' limits widened by a fifth of the view.
    virtual void updateInset();
    // The offset that shows the container's top-right corner.
    CCPoint minContainerOffset();
    // Always (0, 0).
    CCPoint maxContainerOffset();
    CCPoint getContentOffset();
    float getZoomScale();
    // Whether the node's box meets the visible part of the container; false for null.
    bool isNodeVisible(CCNode* node);
    // The view in world space, with positive size whatever the ancestors' flips.
    CCRect getWorldViewRect();

    // ===== moving and zooming from code =====
    // Clamped to the offsets' limits when not bounceable; animated: 0.08 s.
    void setContentOffset(CCPoint offset, bool animated = false);
    void setContentOffsetInDuration(CCPoint offset, float dt);
    void setZoomScale(float s);
    void setZoomScale(float s, bool animated);
    void setZoomScaleInDuration(float s, float dt);
    // The zoom tween's steps.
    void updateTweenAction(float value, const char* key) override;

    // ===== container and children =====
    // Null is ignored; the old children go (with cleanup). The view keeps its container
    // (retained) even once removed from its children, so its calls go on safely. A
    // container that would hold the view (the view itself, a node above it, a node
    // holding it) is refused with a log line before anything changes.
    void setContainer(CCNode* node);
    CCNode* getContainer() { return m_pContainer; }
    // Children other than the container go into the container.
    void addChild(CCNode* child, int zOrder, int tag) override;
    void addChild(CCNode* child, int zOrder) override;
    void addChild(CCNode* child) override;
    // The container's and its children's timers and actions.
    void pause(CCObject* sender);
    void resume(CCObject* sender);

    // ===== settings =====
    virtual void setDirection(CCScrollViewDirection eDirection) { m_eDirection = eDirection; }
    CCScrollViewDirection getDirection() const { return m_eDirection; }
    void setBounceable(bool bBounceable) { m_bBounceable = bBounceable; }
    bool isBounceable() const { return m_bBounceable; }
    void setClippingToBounds(bool bClipping) { m_bClippingToBounds = bClipping; }
    bool isClippingToBounds() const { return m_bClippingToBounds; }
    bool isDragging() const { return m_bDragging; }
    bool isTouchMoved() const { return m_bTouchMoved; }
    // Not retained.
    void setDelegate(CCScrollViewDelegate* pDelegate) { m_pDelegate = pDelegate; }
    CCScrollViewDelegate* getDelegate() { return m_pDelegate; }

    // ===== touch =====
    // Targeted, at the layer's priority, not swallowing.
    void registerWithTouchDispatcher() override;
    // Disabling also ends any drag and forgets the touches.
    void setTouchEnabled(bool enabled) override;
    // Leaving the stage ends any drag and forgets the touches: their ends never come.
    void onExit() override;
    bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) override;

    // ===== script handlers (ids the script glue reads; never called from here) =====
    // The node's own script handler stays reachable beside the kinds'.
    using CCLayer::registerScriptHandler;
    using CCLayer::unregisterScriptHandler;
    void registerScriptHandler(int nHandler, int nKind);
    // Forgets the id without releasing it.
    void unregisterScriptHandler(int nKind);
    // 0 when none.
    int getScriptHandler(int nKind);

    void visit() override;
    // Tells the delegate of a scroll; the sender is not used.
    virtual void notifyDelegateDidScroll(CCNode* sender);

protected:
    // ---- the steps a derived view may change
    // One finger moved during a drag (pFinger, the only one taken): the content follows
    // it once it has passed the move threshold.
    virtual void dragMoved(CCTouch* pFinger);
    // A lift ending a drag that moved: the fling starts.
    virtual void startFling();
    // The container moved (an offset set, a step or the end of an animated scroll).
    virtual void containerMoved() {}
    // Two fingers moved: the zoom follows their distance.
    void pinchMoved();
    // Forgets the touches and ends the drag or pinch.
    void dropTouches();
    // Forgets one touch; the drag ends with the last one.
    void forgetTouch(CCTouch* pTouch);
    // Carries a fling on, one frame at a time.
    void decelerateStep(float dt);
    void onAnimatedScrollStep(float dt);
    void onAnimatedScrollEnd(CCNode* sender);
    // Pulls the container back inside the offsets' limits.
    void snapContainerIntoBounds(bool animated);
    // The container it holds once a script took it out of the children: a node that
    // would hold the view in turn must not go below it.
    void appendDrawnNodes(std::vector<const CCNode*>& out) const override;
    // Whether node below the view would close a loop (logged, naming the call).
    bool refusesLoop(const CCNode* node, const char* pszCall) const;
    void beginClipping();
    void endClipping();
    // The touch's distance in inches on the screen.
    static float touchDistanceInInches(float distance);

    CCScrollViewDelegate* m_pDelegate;  // not retained
    CCScrollViewDirection m_eDirection;
    bool m_bDragging;
    CCNode* m_pContainer;  // retained (and a child until a script removes it)
    bool m_bTouchMoved;
    CCPoint m_tMaxInset;
    CCPoint m_tMinInset;
    bool m_bBounceable;
    bool m_bClippingToBounds;
    CCPoint m_tScrollDistance;  // the last drag step; a fling's speed in points a frame
    CCPoint m_tTouchPoint;      // in this node's space; a pinch's midpoint
    float m_fTouchLength;       // the fingers' distance as a pinch began; 0 without one
    CCArray* m_pTouches;        // owned; the touches taken, at most 3
    CCSize m_tViewSize;
    float m_fMinScale;
    float m_fMaxScale;
    CCRect m_tParentScissorRect;
    bool m_bScissorRestored;
    std::map<int, int> m_mapScriptHandler;  // kind -> handler id
};

}  // namespace extension
}  // namespace e2d

// CCScrollView: construction, geometry, offsets and zoom, children, touches, the
// fling, and drawing clipped to the view.
#include "gui/CCScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "actions/CCActionCallFunc.h"
#include "actions/CCActionComposite.h"
#include "actions/CCActionMove.h"
#include "actions/CCGridBase.h"
#include "base/CCArray.h"
#include "base/CCPointExtension.h"
#include "director/CCDirector.h"
#include "gui/CCScrollClipping.h"
#include "platform/CCCommon.h"
#include "gui/ccRetained.h"
#include "gl/CCGL.h"
#include "input/CCTouch.h"
#include "input/CCTouchDispatcher.h"
#include "kmmath/kmGLMatrix.h"
#include "platform/CCDevice.h"
#include "platform/CCEGLView.h"

namespace e2d {
namespace extension {

// Passed to CCActionTween as its key and matched again in updateTweenAction, which turns each
// tween step into a setZoomScale call.
const char* const kCCScrollViewZoomKey = "zoomScale";

namespace {

// A finger must travel this far before the content follows it.
constexpr float kMoveInch = 7.0f / 160.0f;
// How far beyond an edge a fling may carry the content, in views.
constexpr float kInsetRatio = 0.2f;
// A fling's speed is kept at this share from one frame to the next.
constexpr float kDecelerationRate = 0.95f;
// Below this speed (points a frame, on both axes) a fling stops.
constexpr float kFlingStopSpeed = 1.0f;
// The length of an animated offset or zoom change.
constexpr float kAnimationDuration = 0.08f;

// value held to [lo, hi]; when the bounds cross (content smaller than the view), lo wins.
float clampToBounds(float value, float lo, float hi) { return std::max(lo, std::min(value, hi)); }

CCEGLViewProtocol* glView() {
    return CCDirector::hasSharedDirector() ? CCDirector::sharedDirector()->getOpenGLView() : nullptr;
}

}  // namespace

// Only zeroes state; initWithViewSize sets the working defaults (bounce and clipping on, scale
// range 1 to 1).
CCScrollView::CCScrollView()
    : m_pDelegate(nullptr),
      m_eDirection(kCCScrollViewDirectionBoth),
      m_bDragging(false),
      m_pContainer(nullptr),
      m_bTouchMoved(false),
      m_bBounceable(false),
      m_bClippingToBounds(false),
      m_fTouchLength(0),
      m_pTouches(nullptr),
      m_fMinScale(0),
      m_fMaxScale(0),
      m_bScissorRestored(false) {}

// Drops the touch array and container held since initWithViewSize, and the handlers of both script
// kinds.
CCScrollView::~CCScrollView() {
    if (m_pTouches) m_pTouches->release();
    if (m_pContainer) m_pContainer->release();
    unregisterScriptHandler(kScrollViewScroll);
    unregisterScriptHandler(kScrollViewZoom);
}

// A failed initialiser deletes the object directly, since it was never autoreleased.
CCScrollView* CCScrollView::create(CCSize size, CCNode* container) {
    CCScrollView* pRet = new CCScrollView();
    if (pRet->initWithViewSize(size, container)) {
        pRet->autorelease();
        return pRet;
    }
    delete pRet;
    return nullptr;
}

CCScrollView* CCScrollView::create() { return ccCreateInitialised<CCScrollView>(); }

bool CCScrollView::init() { return initWithViewSize(CCSize(200, 200), nullptr); }

// A made-up container is anchored at its bottom-left corner so its position is the content offset.
// The touch array is rebuilt here, so a second init also forgets any fingers.
bool CCScrollView::initWithViewSize(CCSize size, CCNode* container) {
    if (!CCLayer::init()) return false;
    if (!container) {
        container = CCLayer::create();
        if (!container) container = CCNode::create();
        container->ignoreAnchorPointForPosition(false);
        container->setAnchorPoint(CCPoint(0, 0));
    }
    ccReplaceRetained(m_pContainer, container);
    setViewSize(size);
    setTouchEnabled(true);
    if (m_pTouches) m_pTouches->release();
    m_pTouches = new CCArray();
    m_pTouches->init();
    m_pDelegate = nullptr;
    m_bBounceable = true;
    m_bClippingToBounds = true;
    m_eDirection = kCCScrollViewDirectionBoth;
    m_pContainer->setPosition(CCPoint(0, 0));
    m_fTouchLength = 0.0f;
    // Goes through the overridden addChild; since the child is m_pContainer it lands on the layer
    // itself, not inside the container.
    addChild(m_pContainer);
    // Equal bounds hold every zoom at 1 until a range is given.
    m_fMinScale = m_fMaxScale = 1.0f;
    m_mapScriptHandler.clear();
    return true;
}

// ===== geometry =====

void CCScrollView::setViewSize(CCSize size) {
    // The view size is the layer's own content size, while setContentSize below sizes the
    // container instead.
    m_tViewSize = size;
    CCLayer::setContentSize(size);
}

// Content size here is the container's; changing it moves the fling bounds through updateInset.
// Ignored before a container exists.
void CCScrollView::setContentSize(const CCSize& size) {
    if (!m_pContainer) return;
    m_pContainer->setContentSize(size);
    updateInset();
}

const CCSize& CCScrollView::getContentSize() const {
    return m_pContainer ? m_pContainer->getContentSize() : CCLayer::getContentSize();
}

// Fling bounds reach a fifth of the view past the hard bounds. Example: view 300x200, content
// 600x200 at scale 1: hard bounds (-300, 0) to (0, 0), margin (60, 40), so m_tMinInset (-360, -40)
// and m_tMaxInset (60, 40).
void CCScrollView::updateInset() {
    if (!m_pContainer) return;
    const CCPoint margin(m_tViewSize.width * kInsetRatio, m_tViewSize.height * kInsetRatio);
    m_tMaxInset = maxContainerOffset() + margin;
    m_tMinInset = minContainerOffset() - margin;
}

// The offset that puts the container's far edge at the view's far edge. Content smaller than the
// view gives a positive value above the maximum of 0: view 300, content 200 gives 100, and
// clampToBounds keeps that 100, pinning the content to the right and top.
CCPoint CCScrollView::minContainerOffset() {
    if (!m_pContainer) return CCPoint(0, 0);
    const CCSize& content = m_pContainer->getContentSize();
    return CCPoint(m_tViewSize.width - content.width * m_pContainer->getScaleX(),
                   m_tViewSize.height - content.height * m_pContainer->getScaleY());
}

// The container's bottom-left corner may not pass the view's bottom-left corner.
CCPoint CCScrollView::maxContainerOffset() { return CCPoint(0, 0); }

CCPoint CCScrollView::getContentOffset() { return m_pContainer ? m_pContainer->getPosition() : CCPoint(0, 0); }

float CCScrollView::getZoomScale() { return m_pContainer ? m_pContainer->getScale() : 1.0f; }

// The visible area in container coordinates: the offset negated and both divided by the zoom.
// Example: offset (-200, 0), scale 2, view 300x200 gives (100, 0, 150, 100). It is compared with
// the node's bounding box, which is in its parent's space.
bool CCScrollView::isNodeVisible(CCNode* node) {
    if (!node) return false;
    const CCPoint offset = getContentOffset();
    const float scale = getZoomScale();
    const CCRect viewRect(-offset.x / scale, -offset.y / scale, m_tViewSize.width / scale,
                          m_tViewSize.height / scale);
    return viewRect.intersectsRect(node->boundingBox());
}

CCRect CCScrollView::getWorldViewRect() { return scrollViewWorldRect(this, m_tViewSize); }

// ===== moving and zooming from code =====

void CCScrollView::setContentOffset(CCPoint offset, bool animated) {
    // The delegate's handler may take the view off its parent, the last holder.
    CCObjectHold hold(this);
    // Animated moves are placed by an action, and containerMoved runs now on every path, even
    // without a container.
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationDuration);
    } else if (m_pContainer) {
        // Without bounce the offset is clamped before the container moves, so it cannot leave the
        // hard bounds.
        if (!m_bBounceable) {
            const CCPoint lo = minContainerOffset();
            const CCPoint hi = maxContainerOffset();
            offset.x = clampToBounds(offset.x, lo.x, hi.x);
            offset.y = clampToBounds(offset.y, lo.y, hi.y);
        }
        m_pContainer->setPosition(offset);
        if (m_pDelegate) m_pDelegate->scrollViewDidScroll(this);
    }
    containerMoved();
}

// The sequence moves the container, then stops the per-frame reports and notifies, then notifies
// once more; onAnimatedScrollStep reports each frame in between.
void CCScrollView::setContentOffsetInDuration(CCPoint offset, float dt) {
    if (!m_pContainer) return;
    CCFiniteTimeAction* scroll = CCSequence::create(
        CCMoveTo::create(dt, offset), CCCallFuncN::create(this, callfuncN_selector(CCScrollView::onAnimatedScrollEnd)),
        CCCallFuncN::create(this, callfuncN_selector(CCScrollView::notifyDelegateDidScroll)), nullptr);
    m_pContainer->runAction(scroll);
    scheduleSelector(schedule_selector(CCScrollView::onAnimatedScrollStep));
}

// A drag that begins mid-animation stops only these reports; this method leaves the move action
// running.
void CCScrollView::onAnimatedScrollStep(float) {
    if (m_bDragging) {
        unscheduleSelector(schedule_selector(CCScrollView::onAnimatedScrollStep));
        return;
    }
    if (m_pDelegate) m_pDelegate->scrollViewDidScroll(this);
    containerMoved();
}

void CCScrollView::onAnimatedScrollEnd(CCNode*) {
    unscheduleSelector(schedule_selector(CCScrollView::onAnimatedScrollStep));
    if (m_pDelegate) m_pDelegate->scrollViewDidScroll(this);
    containerMoved();
}

void CCScrollView::notifyDelegateDidScroll(CCNode*) {
    if (m_pDelegate) m_pDelegate->scrollViewDidScroll(this);
}

void CCScrollView::setZoomScale(float s) {
    // The delegate's handler may take the view off its parent, the last holder.
    CCObjectHold hold(this);
    // A NaN scale would stick to the container and to every offset after it.
    if (!m_pContainer || std::isnan(s) || m_pContainer->getScale() == s) return;
    CCPoint center;
    // The pivot is the view's centre when no pinch is under way (touch length 0), else the point
    // ccTouchBegan kept for the two fingers.
    if (m_fTouchLength == 0.0f) {
        center = convertToWorldSpace(CCPoint(m_tViewSize.width * 0.5f, m_tViewSize.height * 0.5f));
    } else {
        center = m_tTouchPoint;
    }
    // The pivot is taken into container space before scaling and back out after, and the
    // difference shifts the container so that point stays put. Example: pivot (150, 100),
    // container at (0, 0) scale 1, scale set to 2: the point reprojects to (300, 200), so the
    // offset becomes (-150, -100).
    const CCPoint oldCenter = m_pContainer->convertToNodeSpace(center);
    // Held to the scale range; if the bounds cross, the minimum wins.
    m_pContainer->setScale(std::max(m_fMinScale, std::min(s, m_fMaxScale)));
    const CCPoint newCenter = m_pContainer->convertToWorldSpace(oldCenter);
    const CCPoint offset = center - newCenter;
    if (m_pDelegate) m_pDelegate->scrollViewDidZoom(this);
    // Runs through setContentOffset, so the bounds clamp and the scroll callback follow the zoom
    // callback.
    setContentOffset(m_pContainer->getPosition() + offset);
}

void CCScrollView::setZoomScale(float s, bool animated) {
    if (animated) {
        setZoomScaleInDuration(s, kAnimationDuration);
    } else {
        setZoomScale(s);
    }
}

// A zero or negative duration applies the scale at once. The tween runs on the view itself,
// reaching setZoomScale through updateTweenAction.
void CCScrollView::setZoomScaleInDuration(float s, float dt) {
    if (dt > 0) {
        if (m_pContainer && m_pContainer->getScale() != s) {
            runAction(CCActionTween::create(dt, kCCScrollViewZoomKey, m_pContainer->getScale(), s));
        }
    } else {
        setZoomScale(s);
    }
}

void CCScrollView::updateTweenAction(float value, const char* key) {
    if (key && strcmp(key, kCCScrollViewZoomKey) == 0) setZoomScale(value);
}

// ===== container and children =====

void CCScrollView::setContainer(CCNode* node) {
    // The extra retain keeps the node alive while removeAllChildrenWithCleanup drops the old
    // container and every direct child of the view.
    if (!node || refusesLoop(node, "setContainer")) return;
    // The old children may hold the only reference of the new container.
    node->retain();
    removeAllChildrenWithCleanup(true);
    ccReplaceRetained(m_pContainer, node);
    node->ignoreAnchorPointForPosition(false);
    node->setAnchorPoint(CCPoint(0, 0));
    addChild(node);
    node->release();
    setViewSize(m_tViewSize);
}

// Every child gets a bottom-left anchor. All but the container go inside the container so they
// scroll with it; before a container exists they go on the layer.
void CCScrollView::addChild(CCNode* child, int zOrder, int tag) {
    // The view holds its container even once a script takes it out of the view: the view
    // itself, or a node above it, put into that container would hold the view in turn.
    if (!child || refusesLoop(child, "addChild")) return;
    child->ignoreAnchorPointForPosition(false);
    child->setAnchorPoint(CCPoint(0, 0));
    if (m_pContainer && child != m_pContainer) {
        m_pContainer->addChild(child, zOrder, tag);
    } else {
        CCLayer::addChild(child, zOrder, tag);
    }
}

bool CCScrollView::refusesLoop(const CCNode* node, const char* pszCall) const {
    if (!wouldLoop(node)) return false;
    CCLog("CCScrollView::%s: a view cannot be added below itself (tag %d); not added", pszCall, node->getTag());
    return true;
}

// Once a script has moved the container under another parent, the view still holds it, so it is
// reported here as a node this view draws.
void CCScrollView::appendDrawnNodes(std::vector<const CCNode*>& out) const {
    if (m_pContainer && m_pContainer->getParent() != this) out.push_back(m_pContainer);
}

void CCScrollView::addChild(CCNode* child, int zOrder) {
    if (child) addChild(child, zOrder, child->getTag());
}

void CCScrollView::addChild(CCNode* child) {
    if (child) addChild(child, child->getZOrder(), child->getTag());
}

// Only the container and its direct children are paused; deeper descendants keep running. resume
// undoes this in the reverse order.
void CCScrollView::pause(CCObject*) {
    if (!m_pContainer) return;
    m_pContainer->pauseTimersAndActions();
    CCArray* children = m_pContainer->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        static_cast<CCNode*>(children->objectAtIndex(i))->pauseTimersAndActions();
    }
}

void CCScrollView::resume(CCObject*) {
    if (!m_pContainer) return;
    CCArray* children = m_pContainer->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        static_cast<CCNode*>(children->objectAtIndex(i))->resumeTimersAndActions();
    }
    m_pContainer->resumeTimersAndActions();
}

// ===== touch =====

void CCScrollView::registerWithTouchDispatcher() {
    // Touches are not swallowed (the last argument), so other targeted delegates still see them.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), false);
}

// Disabling forgets all fingers so a later enable cannot resume a stale drag.
void CCScrollView::setTouchEnabled(bool enabled) {
    CCLayer::setTouchEnabled(enabled);
    if (!enabled) dropTouches();
}

void CCScrollView::onExit() {
    dropTouches();
    CCLayer::onExit();
}

void CCScrollView::dropTouches() {
    m_bDragging = false;
    m_bTouchMoved = false;
    if (m_pTouches) m_pTouches->removeAllObjects();
}

// Drag state resets only when the last finger leaves; lifting one of two pinch fingers does not
// restart a drag, because m_bDragging stays false.
void CCScrollView::forgetTouch(CCTouch* pTouch) {
    m_pTouches->removeObject(pTouch);
    if (m_pTouches->count() == 0) {
        m_bDragging = false;
        m_bTouchMoved = false;
    }
}

// Points to inches: times the mean GL view scale, divided by the device DPI. Example at scale 1
// and 160 DPI: 6 points is 0.0375 inch, under the 0.04375 threshold; 10 points is 0.0625 and
// passes.
float CCScrollView::touchDistanceInInches(float distance) {
    CCEGLViewProtocol* view = glView();
    const float factor = view ? (view->getScaleX() + view->getScaleY()) / 2.0f : 1.0f;
    return distance * factor / static_cast<float>(CCDevice::getDPI());
}

bool CCScrollView::ccTouchBegan(CCTouch* pTouch, CCEvent*) {
    if (!pTouch || !m_pContainer || !m_pTouches || !isVisible()) return false;
    const CCRect frame = getWorldViewRect();
    const CCPoint location = m_pContainer->convertToWorldSpace(m_pContainer->convertTouchToNodeSpace(pTouch));
    // The location is compared in world space, as is the frame. Once two fingers are down a third
    // still passes this test and is claimed but changes no state; touches that begin after a drag
    // has moved are refused.
    if (m_pTouches->count() > 2 || m_bTouchMoved || !frame.containsPoint(location)) return false;
    if (!m_pTouches->containsObject(pTouch)) m_pTouches->addObject(pTouch);
    // One finger starts a drag from a reset state; a second switches to a pinch, keeping the
    // midpoint and the distance in container space.
    if (m_pTouches->count() == 1) {
        m_tTouchPoint = convertTouchToNodeSpace(pTouch);
        m_bTouchMoved = false;
        m_bDragging = true;
        m_tScrollDistance = CCPoint(0, 0);
        m_fTouchLength = 0.0f;
    } else if (m_pTouches->count() == 2) {
        CCTouch* first = static_cast<CCTouch*>(m_pTouches->objectAtIndex(0));
        CCTouch* second = static_cast<CCTouch*>(m_pTouches->objectAtIndex(1));
        m_tTouchPoint = ccpMidpoint(convertTouchToNodeSpace(first), convertTouchToNodeSpace(second));
        m_fTouchLength = ccpDistance(m_pContainer->convertTouchToNodeSpace(first),
                                     m_pContainer->convertTouchToNodeSpace(second));
        m_bDragging = false;
    }
    return true;
}

void CCScrollView::ccTouchMoved(CCTouch* pTouch, CCEvent*) {
    if (!pTouch || !m_pContainer || !m_pTouches || !isVisible() || !m_pTouches->containsObject(pTouch)) return;
    // A finger still down after a pinch leaves the view neither dragging nor pinching, so it moves
    // nothing.
    if (m_pTouches->count() == 1 && m_bDragging) {
        dragMoved(static_cast<CCTouch*>(m_pTouches->objectAtIndex(0)));
    } else if (m_pTouches->count() == 2 && !m_bDragging) {
        pinchMoved();
    }
}

void CCScrollView::dragMoved(CCTouch* pFinger) {
    const CCRect frame = getWorldViewRect();
    const CCPoint newPoint = convertTouchToNodeSpace(pFinger);
    CCPoint move = newPoint - m_tTouchPoint;
    float distance;
    // The signed movement along the scroll axis, or the full length when both axes scroll, is what
    // must reach the threshold.
    if (m_eDirection == kCCScrollViewDirectionVertical) {
        distance = move.y;
    } else if (m_eDirection == kCCScrollViewDirectionHorizontal) {
        distance = move.x;
    } else {
        distance = ccpLength(move);
    }
    if (!m_bTouchMoved && std::fabs(touchDistanceInInches(distance)) < kMoveInch) return;
    // The step that passes the threshold only arms the drag.
    if (!m_bTouchMoved) move = CCPoint(0, 0);
    m_tTouchPoint = newPoint;
    m_bTouchMoved = true;
    // Content follows only while the finger is inside the view; outside, the touch point still
    // advances, so coming back in does not jump. The last step is kept as the fling speed.
    if (frame.containsPoint(convertToWorldSpace(newPoint))) {
        if (m_eDirection == kCCScrollViewDirectionVertical) {
            move = CCPoint(0, move.y);
        } else if (m_eDirection == kCCScrollViewDirectionHorizontal) {
            move = CCPoint(move.x, 0);
        }
        m_tScrollDistance = move;
        setContentOffset(m_pContainer->getPosition() + move);
    }
}

void CCScrollView::pinchMoved() {
    CCTouch* first = static_cast<CCTouch*>(m_pTouches->objectAtIndex(0));
    CCTouch* second = static_cast<CCTouch*>(m_pTouches->objectAtIndex(1));
    const float length =
        ccpDistance(m_pContainer->convertTouchToNodeSpace(first), m_pContainer->convertTouchToNodeSpace(second));
    // Container-space distance shrinks as the zoom grows, so the ratio settles. Example: fingers
    // 100 apart at scale 1 spread to 150 gives 1.5; the next frame measures 100 in container
    // space, so 1.5 * 100 / 100 keeps 1.5.
    setZoomScale(getZoomScale() * length / m_fTouchLength);
}

void CCScrollView::startFling() { scheduleSelector(schedule_selector(CCScrollView::decelerateStep)); }

void CCScrollView::ccTouchEnded(CCTouch* pTouch, CCEvent*) {
    if (!pTouch || !m_pTouches) return;
    // A view hidden during the drag forgets the finger without a fling.
    if (isVisible() && m_pTouches->count() == 1 && m_bTouchMoved && m_pTouches->containsObject(pTouch)) {
        startFling();
    }
    forgetTouch(pTouch);
}

void CCScrollView::ccTouchCancelled(CCTouch* pTouch, CCEvent*) {
    if (!pTouch || !m_pTouches) return;
    forgetTouch(pTouch);
}

// ===== the fling =====

void CCScrollView::decelerateStep(float) {
    // Each frame adds the last step, then decays it by 0.95. Example: a step of 20 falls to 1 or
    // below after 59 frames (20 * 0.95^59 is about 0.97).
    if (m_bDragging || !m_pContainer) {
        unscheduleSelector(schedule_selector(CCScrollView::decelerateStep));
        return;
    }
    m_pContainer->setPosition(m_pContainer->getPosition() + m_tScrollDistance);
    const CCPoint hi = m_bBounceable ? m_tMaxInset : maxContainerOffset();
    const CCPoint lo = m_bBounceable ? m_tMinInset : minContainerOffset();
    // Read after the step is added but before setContentOffset may clamp it, so the edge test sees
    // where the fling reached.
    const float x = m_pContainer->getPositionX();
    const float y = m_pContainer->getPositionY();
    m_tScrollDistance = m_tScrollDistance * kDecelerationRate;
    setContentOffset(m_pContainer->getPosition());
    const bool slow = std::fabs(m_tScrollDistance.x) <= kFlingStopSpeed &&
                      std::fabs(m_tScrollDistance.y) <= kFlingStopSpeed;
    // With bounce the edges are the inset bounds, so content overshoots by up to a fifth of the
    // view before snapping back.
    const bool atEdge = x >= hi.x || x <= lo.x || y >= hi.y || y <= lo.y;
    // A NaN offset (a script may set one) meets no bound: the snap brings it back.
    const bool lost = std::isnan(x) || std::isnan(y) || std::isnan(m_tScrollDistance.x) ||
                      std::isnan(m_tScrollDistance.y);
    if (slow || atEdge || lost) {
        unscheduleSelector(schedule_selector(CCScrollView::decelerateStep));
        snapContainerIntoBounds(true);
    }
}

// Only axes the direction allows are pulled in, each to its hard bounds.
void CCScrollView::snapContainerIntoBounds(bool animated) {
    if (!m_pContainer) return;
    const CCPoint lo = minContainerOffset();
    const CCPoint hi = maxContainerOffset();
    const CCPoint now = m_pContainer->getPosition();
    CCPoint clamped = now;
    if (m_eDirection == kCCScrollViewDirectionHorizontal || m_eDirection == kCCScrollViewDirectionBoth) {
        clamped.x = clampToBounds(now.x, lo.x, hi.x);
    }
    if (m_eDirection == kCCScrollViewDirectionVertical || m_eDirection == kCCScrollViewDirectionBoth) {
        clamped.y = clampToBounds(now.y, lo.y, hi.y);
    }
    // A NaN offset is pulled in on both axes, at once: a move from NaN stays NaN.
    const bool lost = std::isnan(now.x) || std::isnan(now.y);
    if (lost) {
        clamped.x = clampToBounds(now.x, lo.x, hi.x);
        clamped.y = clampToBounds(now.y, lo.y, hi.y);
    }
    // An unchanged position skips setContentOffset, so no scroll callback fires.
    if (!clamped.equals(now)) setContentOffset(clamped, animated && !lost);
}

// ===== script handlers =====

void CCScrollView::registerScriptHandler(int nHandler, int nKind) {
    // One handler per kind; registering again replaces the old one.
    m_mapScriptHandler.erase(nKind);
    m_mapScriptHandler[nKind] = nHandler;
}

void CCScrollView::unregisterScriptHandler(int nKind) { m_mapScriptHandler.erase(nKind); }

// 0 means no handler of that kind.
int CCScrollView::getScriptHandler(int nKind) {
    auto it = m_mapScriptHandler.find(nKind);
    return it == m_mapScriptHandler.end() ? 0 : it->second;
}

// ===== drawing =====

void CCScrollView::beginClipping() {
    if (!m_bClippingToBounds) return;
    // The enclosing box is saved in a member for endClipping, so begin and end must pair within
    // one visit.
    m_bScissorRestored = scrollClippingBegin(getWorldViewRect(), m_tParentScissorRect);
}

void CCScrollView::endClipping() {
    if (!m_bClippingToBounds) return;
    scrollClippingEnd(m_bScissorRestored, m_tParentScissorRect);
}

// Like a node's visit, with the scissor applied after this node's transform. Children with
// negative z draw before the view's own draw, the rest after, all inside the clip.
void CCScrollView::visit() {
    if (!isVisible()) return;
    // Held for the whole visit: a child's draw may drop this node's grid.
    CCGridBase* pGrid = m_pGrid && m_pGrid->isActive() ? m_pGrid : nullptr;
    kmGLPushMatrix();
    if (pGrid) {
        pGrid->retain();
        pGrid->beforeDraw();
        transformAncestors();
    }
    transform();
    beginClipping();
    if (m_pChildren && m_pChildren->count() > 0) {
        sortAllChildren();
        unsigned int i = 0;
        for (; i < m_pChildren->count(); ++i) {
            CCNode* child = static_cast<CCNode*>(m_pChildren->objectAtIndex(i));
            // Children are sorted by z, so the first non-negative one ends the first loop, and the
            // second loop resumes from it.
            if (child->getZOrder() >= 0) break;
            child->visit();
        }
        draw();
        for (; i < m_pChildren->count(); ++i) {
            static_cast<CCNode*>(m_pChildren->objectAtIndex(i))->visit();
        }
    } else {
        draw();
    }
    endClipping();
    if (pGrid) {
        // afterDraw runs only if the grid is still active; the retain keeps it alive for the
        // release either way.
        if (pGrid->isActive()) pGrid->afterDraw(this);
        pGrid->release();
    }
    kmGLPopMatrix();
}

}  // namespace extension
}  // namespace e2d

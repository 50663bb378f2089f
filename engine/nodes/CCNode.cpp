// CCNode: construction, placement setters, the children list, life cycle, actions,
// timers and components. Transforms and the visit are in CCNodeTransform.cpp.
#include "nodes/CCNode.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "actions/CCActionManager.h"
#include "actions/CCGridBase.h"
#include "base/CCArray.h"
#include "base/CCString.h"
#include "base/ccMisuse.h"
#include "director/CCDirector.h"
#include "gl/CCGLProgram.h"
#include "nodes/CCCamera.h"
#include "nodes/CCComponentContainer.h"
#include "platform/CCCommon.h"
#include "script/CCScriptSupport.h"

namespace e2d {

// Starts at 1 and grows by one on each addChild and reorderChild. sortAllChildren uses it to break
// z-order ties: the child stamped earlier stays earlier.
unsigned int CCNode::s_globalOrderOfArrival = 1;

namespace {

// May return null when no engine is registered; every caller in this file checks before using it.
CCScriptEngineProtocol* currentScriptEngine() { return CCScriptEngineManager::sharedManager()->getScriptEngine(); }

}  // namespace

// ===== construction =====

CCNode::CCNode()
    : m_pChildren(nullptr),
      m_sTransform(CCAffineTransformIdentity),
      m_fVertexZ(0),
      m_nZOrder(0),
      m_uOrderOfArrival(0),
      m_bVisible(true),
      m_bTransformDirty(true),
      m_bInverseDirty(true),
      m_bReorderChildDirty(false),
      m_pCamera(nullptr),
      m_pGrid(nullptr),
      m_fRotationX(0),
      m_fRotationY(0),
      m_fScaleX(1),
      m_fScaleY(1),
      m_obPosition(CCPointZero),
      m_fSkewX(0),
      m_fSkewY(0),
      m_obAnchorPointInPoints(CCPointZero),
      m_obAnchorPoint(CCPointZero),
      m_obContentSize(CCSizeZero),
      m_sInverse(CCAffineTransformIdentity),
      m_pParent(nullptr),
      m_nTag(kCCNodeTagInvalid),
      m_pUserData(nullptr),
      m_pUserObject(nullptr),
      m_pShaderProgram(nullptr),
      m_eGLServerState(0),
      m_pScheduler(nullptr),
      m_pActionManager(nullptr),
      m_bRunning(false),
      m_bIgnoreAnchorPointForPosition(false),
      m_bDetaching(false),
      m_nScriptHandler(0),
      m_nUpdateScriptHandler(0),
      m_eScriptType(kScriptTypeNone),
      m_pComponentContainer(nullptr),
      m_pDestructionListeners(nullptr) {
    // Each node retains the director's scheduler and action manager at construction. The timer and
    // action methods below call through these pointers without checking for null.
    CCDirector* pDirector = CCDirector::sharedDirector();
    m_pScheduler = pDirector->getScheduler();
    CC_SAFE_RETAIN(m_pScheduler);
    m_pActionManager = pDirector->getActionManager();
    CC_SAFE_RETAIN(m_pActionManager);
    // The script type is read once, here. A node built while no engine is registered keeps
    // kScriptTypeNone, so sendScriptNodeEvent sends it nothing.
    if (CCScriptEngineProtocol* pEngine = currentScriptEngine()) m_eScriptType = pEngine->getScriptType();
    // Every node gets a container for its whole life. update and the component methods use
    // m_pComponentContainer without a null check.
    m_pComponentContainer = new CCComponentContainer(this);
}

// Tears down in a fixed order: listeners are told first, then script handlers, components, shared
// services and attachments. Children last only lose their parent link.
CCNode::~CCNode() {
    if (m_pDestructionListeners) {
        // A listener may remove itself (or another) while being told.
        std::vector<CCNodeDestructionListener*> listeners;
        // Swapping empties the member before the loop. A removeDestructionListener called from
        // nodeDestroyed then edits the empty member, not the copy being walked.
        listeners.swap(*m_pDestructionListeners);
        for (CCNodeDestructionListener* pListener : listeners) pListener->nodeDestroyed(this);
        CC_SAFE_DELETE(m_pDestructionListeners);
    }
    // Script handlers are dropped from the engine before components are detached.
    unregisterScriptHandler();
    if (m_nUpdateScriptHandler) {
        if (CCScriptEngineProtocol* pEngine = currentScriptEngine())
            pEngine->removeScriptHandler(m_nUpdateScriptHandler);
        m_nUpdateScriptHandler = 0;
    }
    // Components first: detaching them unschedules the update through the scheduler.
    m_pComponentContainer->removeAll();
    CC_SAFE_DELETE(m_pComponentContainer);
    CC_SAFE_RELEASE(m_pActionManager);
    CC_SAFE_RELEASE(m_pScheduler);
    CC_SAFE_RELEASE(m_pCamera);
    CC_SAFE_RELEASE(m_pGrid);
    CC_SAFE_RELEASE(m_pShaderProgram);
    CC_SAFE_RELEASE(m_pUserObject);
    // Children get no onExit or cleanup here. Only a link that still points at this node is
    // cleared, so no child is left naming a destroyed parent.
    if (m_pChildren) {
        CCObject* pObj = nullptr;
        CCARRAY_FOREACH(m_pChildren, pObj) {
            CCNode* pChild = static_cast<CCNode*>(pObj);
            if (pChild->m_pParent == this) pChild->m_pParent = nullptr;
        }
    }
    CC_SAFE_RELEASE(m_pChildren);
}

CCNode* CCNode::create() { return ccCreateInitialised<CCNode>(); }

bool CCNode::init() { return true; }

const char* CCNode::description() { return CCString::createWithFormat("<CCNode | Tag = %d>", m_nTag)->getCString(); }

// Runs once per frame after scheduleUpdate. The script update handler goes first, then each
// component's update, and the container is skipped when empty.
void CCNode::update(float dt) {
    if (m_nUpdateScriptHandler) {
        if (CCScriptEngineProtocol* pEngine = currentScriptEngine())
            pEngine->executeSchedule(m_nUpdateScriptHandler, dt, this);
    }
    if (!m_pComponentContainer->isEmpty()) m_pComponentContainer->visit(dt);
}

// ===== placement setters =====

void CCNode::setZOrder(int nZOrder) {
    // The parent hears of the change before it is stored: sprites and batch nodes
    // skip a child whose order already equals the one asked for.
    if (m_pParent) m_pParent->reorderChild(this, nZOrder);
    storeZOrder(nZOrder);
}

// Every placement setter ends in markTransformDirty, so the next transform read rebuilds from the
// stored values.
void CCNode::setScaleX(float fScaleX) {
    m_fScaleX = fScaleX;
    markTransformDirty();
}

void CCNode::setScaleY(float fScaleY) {
    m_fScaleY = fScaleY;
    markTransformDirty();
}

void CCNode::setScale(float scale) {
    m_fScaleX = m_fScaleY = scale;
    markTransformDirty();
}

void CCNode::setScale(float fScaleX, float fScaleY) {
    m_fScaleX = fScaleX;
    m_fScaleY = fScaleY;
    markTransformDirty();
}

// The float and single-axis forms all go through setPosition(const CCPoint&), so they share its
// behaviour.
void CCNode::setPosition(float x, float y) { setPosition(CCPoint(x, y)); }

void CCNode::getPosition(float* x, float* y) {
    *x = m_obPosition.x;
    *y = m_obPosition.y;
}

void CCNode::setPositionX(float x) { setPosition(CCPoint(x, m_obPosition.y)); }

void CCNode::setPositionY(float y) { setPosition(CCPoint(m_obPosition.x, y)); }

void CCNode::setSkewX(float fSkewX) {
    m_fSkewX = fSkewX;
    markTransformDirty();
}

void CCNode::setSkewY(float fSkewY) {
    m_fSkewY = fSkewY;
    markTransformDirty();
}

// An unchanged anchor returns early and leaves the transform clean. Example: content 100x50 with
// anchor (0.5, 0.5) gives an anchor in points of (50, 25).
void CCNode::setAnchorPoint(const CCPoint& point) {
    if (point.equals(m_obAnchorPoint)) return;
    m_obAnchorPoint = point;
    m_obAnchorPointInPoints = CCPoint(m_obContentSize.width * point.x, m_obContentSize.height * point.y);
    markTransformDirty();
}

// The anchor in points is recomputed from the stored normalised anchor. Example: anchor (0.5, 0.5)
// with a new size of 200x80 gives (100, 40).
void CCNode::setContentSize(const CCSize& size) {
    if (size.equals(m_obContentSize)) return;
    m_obContentSize = size;
    m_obAnchorPointInPoints = CCPoint(size.width * m_obAnchorPoint.x, size.height * m_obAnchorPoint.y);
    markTransformDirty();
}

// Sets both rotations to the same value; setRotationX and setRotationY let them differ.
void CCNode::setRotation(float fRotation) {
    m_fRotationX = m_fRotationY = fRotation;
    markTransformDirty();
}

void CCNode::setRotationX(float fRotationX) {
    m_fRotationX = fRotationX;
    markTransformDirty();
}

void CCNode::setRotationY(float fRotationY) {
    m_fRotationY = fRotationY;
    markTransformDirty();
}

// Like the anchor and size setters, an unchanged value returns without dirtying the transform.
void CCNode::ignoreAnchorPointForPosition(bool ignore) {
    if (ignore == m_bIgnoreAnchorPointForPosition) return;
    m_bIgnoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

// ===== the tree =====

CCArray* CCNode::newChildrenArray(unsigned int uCapacity) {
    // The caller receives the reference from new; m_pChildren keeps it until the destructor
    // releases it.
    CCArray* pChildren = new CCArray(uCapacity);
    pChildren->setKeeper("a node's children (change them with addChild, removeChild and reorderChild)");
    return pChildren;
}

// These overloads pass the child's own current z-order and tag to the full addChild.
void CCNode::addChild(CCNode* child) {
    if (child) addChild(child, child->m_nZOrder, child->m_nTag);
}

void CCNode::addChild(CCNode* child, int zOrder) {
    if (child) addChild(child, zOrder, child->m_nTag);
}

void CCNode::setParent(CCNode* parent) {
    // isDescendantOf starts at parent and follows parent links upward, so both parent == this and
    // any node below this are refused. Example: with B a child of A, A->setParent(B) walks B, A
    // and meets A.
    if (parent && parent->isDescendantOf(this)) {
        CCLog("CCNode::setParent: a node cannot be set below itself (tag %d); not set", m_nTag);
        return;
    }
    m_pParent = parent;
}

// True for pNode itself as well as any ancestor, since the walk starts at this.
bool CCNode::isDescendantOf(const CCNode* pNode) const {
    for (const CCNode* p = this; p; p = p->m_pParent)
        if (p == pNode) return true;
    return false;
}

// Searches downward through children arrays plus the nodes appendDrawnNodes adds, not parent
// links. Returns true when pNode is this node itself or reachable from it.
bool CCNode::reaches(const CCNode* pNode) const {
    if (pNode == nullptr) return false;
    // Children arrays and parent links can disagree (setParent is public), so the
    // walk goes down the arrays, each node once.
    std::vector<const CCNode*> pending{this};
    std::unordered_set<const CCNode*> seen;
    while (!pending.empty()) {
        const CCNode* pNext = pending.back();
        pending.pop_back();
        if (pNext == pNode) return true;
        const size_t before = pending.size();
        if (pNext->m_pChildren) {
            for (unsigned int i = 0; i < pNext->m_pChildren->data->num; ++i) {
                pending.push_back(static_cast<const CCNode*>(pNext->m_pChildren->data->arr[i]));
            }
        }
        pNext->appendDrawnNodes(pending);
        // Only nodes that draw others are remembered: a leaf costs no set entry.
        if (pending.size() > before && !seen.insert(pNext).second) pending.resize(before);
    }
    return false;
}

// Starts from the children and drawn nodes rather than this, because reaches(this) from this is
// always true. A true result means drawing this node would come back to it.
bool CCNode::drawsItself() const {
    std::vector<const CCNode*> drawn;
    if (m_pChildren) {
        for (unsigned int i = 0; i < m_pChildren->data->num; ++i) {
            drawn.push_back(static_cast<const CCNode*>(m_pChildren->data->arr[i]));
        }
    }
    appendDrawnNodes(drawn);
    for (const CCNode* pNode : drawn) {
        if (pNode->reaches(this)) return true;
    }
    return false;
}

// Refuses a null child, one that already has a parent, and one wouldLoop rejects. Otherwise it
// stores the child, then sets z-order, tag, parent and a fresh arrival stamp.
void CCNode::addChild(CCNode* child, int zOrder, int tag) {
    if (!child) return;
    if (child->m_pParent) {
        CCLog("CCNode::addChild: child (tag %d) already has a parent; not added", child->m_nTag);
        return;
    }
    if (wouldLoop(child)) {
        CCLog("CCNode::addChild: a node cannot be added below itself (tag %d); not added", child->m_nTag);
        return;
    }
    if (!m_pChildren) m_pChildren = newChildrenArray(4);
    // Marks the array unsorted, so the next sortAllChildren places the newcomer by z-order. Equal
    // z-orders keep addition order through the arrival stamp.
    m_bReorderChildDirty = true;
    m_pChildren->addObject(child);
    child->storeZOrder(zOrder);
    child->setTag(tag);
    child->setParent(this);
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    if (m_bRunning) {
        // Its enter handlers may take it off again, and this node held it alone.
        CCObjectHold hold(child);
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Returns the first match in the array's current order, which after sorting is z-order order.
// Other children with the same tag are not reached.
CCNode* CCNode::getChildByTag(int tag) {
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(m_pChildren, pObj) {
        CCNode* pNode = static_cast<CCNode*>(pObj);
        if (pNode->m_nTag == tag) return pNode;
    }
    return nullptr;
}

unsigned int CCNode::getChildrenCount() const { return m_pChildren ? m_pChildren->count() : 0; }

void CCNode::removeFromParent() { removeFromParentAndCleanup(true); }

// Does nothing for a node without a parent.
void CCNode::removeFromParentAndCleanup(bool cleanup) {
    if (m_pParent) m_pParent->removeChild(this, cleanup);
}

void CCNode::removeChild(CCNode* child) { removeChild(child, true); }

void CCNode::removeChild(CCNode* child, bool cleanup) {
    if (!child) return;
    // Both the parent link and array membership are checked, because setParent is public and the
    // two can disagree.
    if (child->m_pParent != this || !m_pChildren || !m_pChildren->containsObject(child)) {
        CCLog("CCNode::removeChild: node (tag %d) is not a child of this node", child->m_nTag);
        return;
    }
    // Keeps the child alive while its exit callbacks run, whatever they remove.
    child->retain();
    // The child is detached (events, cleanup, link) before it leaves the array.
    detachChild(child, cleanup);
    m_pChildren->removeObject(child);
    child->release();
}

// Exit events are sent only while this node is running. cleanup runs whenever asked, even for a
// node that never entered.
void CCNode::detachChild(CCNode* child, bool doCleanup) {
    // Removed again by a handler of these very events: they are not sent twice (a
    // handler that removes its own node would otherwise recurse without end).
    if (!child->m_bDetaching) {
        child->m_bDetaching = true;
        if (m_bRunning) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (doCleanup) child->cleanup();
        child->m_bDetaching = false;
    }
    // A handler of those events may have taken the child already (and given it to
    // another parent): only this node's own link is cleared.
    if (child->m_pParent == this) child->setParent(nullptr);
}

void CCNode::removeChildByTag(int tag) { removeChildByTag(tag, true); }

// Removes only the first child carrying that tag.
void CCNode::removeChildByTag(int tag, bool cleanup) {
    if (CCNode* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void CCNode::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// Children moved to another parent by a callback are skipped in the detach pass. Any node still
// linked here after the passes is unlinked, then the array is emptied.
void CCNode::removeAllChildrenWithCleanup(bool cleanup) {
    if (!m_pChildren || m_pChildren->count() == 0) return;
    // A snapshot: exit callbacks may change the array under the walk.
    CCArray* pSnapshot = new CCArray(m_pChildren->count());
    pSnapshot->addObjectsFromArray(m_pChildren);
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(pSnapshot, pObj) {
        CCNode* pChild = static_cast<CCNode*>(pObj);
        if (pChild->m_pParent == this) detachChild(pChild, cleanup);
    }
    // Children a callback added meanwhile go too; their link must not outlive this node.
    CCARRAY_FOREACH(m_pChildren, pObj) {
        CCNode* pChild = static_cast<CCNode*>(pObj);
        if (pChild->m_pParent == this) pChild->setParent(nullptr);
    }
    m_pChildren->removeAllObjects();
    pSnapshot->release();
}

// The fresh arrival stamp puts the child after every sibling of equal z-order. Example: siblings
// at z 1 stamped 5 and 7; reordering the first to z 1 restamps it, say 9, and it now sorts last.
void CCNode::reorderChild(CCNode* child, int zOrder) {
    if (!child) return;
    if (child->m_pParent != this) {
        CCLog("CCNode::reorderChild: node (tag %d) is not a child of this node", child->m_nTag);
        return;
    }
    m_bReorderChildDirty = true;
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    child->storeZOrder(zOrder);
}

// Stable insertion sort on the raw array by (z-order, arrival), run only when dirty. Example:
// z-orders [2, 0, 1] shift to [0, 2, 1] at i = 1, then [0, 1, 2] at i = 2.
void CCNode::sortAllChildren() {
    if (!m_bReorderChildDirty) return;
    m_bReorderChildDirty = false;
    if (!m_pChildren) return;
    CCObject** arr = m_pChildren->data->arr;
    const int n = static_cast<int>(m_pChildren->data->num);
    for (int i = 1; i < n; ++i) {
        CCNode* pTemp = static_cast<CCNode*>(arr[i]);
        int j = i - 1;
        while (j >= 0) {
            CCNode* pPrev = static_cast<CCNode*>(arr[j]);
            const bool bAfter =
                pTemp->m_nZOrder < pPrev->m_nZOrder ||
                (pTemp->m_nZOrder == pPrev->m_nZOrder && pTemp->m_uOrderOfArrival < pPrev->m_uOrderOfArrival);
            if (!bAfter) break;
            arr[j + 1] = arr[j];
            --j;
        }
        arr[j + 1] = pTemp;
    }
}

// ===== attachments =====

void CCNode::setGrid(CCGridBase* pGrid) {
    // Retaining before releasing keeps a grid alive when the same grid is set again. setUserObject
    // and setShaderProgram follow the same order.
    CC_SAFE_RETAIN(pGrid);
    CC_SAFE_RELEASE(m_pGrid);
    m_pGrid = pGrid;
}

// Listeners are neither retained nor deleted here. Duplicates are allowed; one added twice is told
// twice, and removeDestructionListener drops only the first occurrence.
void CCNode::addDestructionListener(CCNodeDestructionListener* pListener) {
    if (!pListener) return;
    if (!m_pDestructionListeners) m_pDestructionListeners = new std::vector<CCNodeDestructionListener*>();
    m_pDestructionListeners->push_back(pListener);
}

void CCNode::removeDestructionListener(CCNodeDestructionListener* pListener) {
    if (!m_pDestructionListeners) return;
    auto& listeners = *m_pDestructionListeners;
    auto at = std::find(listeners.begin(), listeners.end(), pListener);
    if (at != listeners.end()) listeners.erase(at);
}

void CCNode::setUserObject(CCObject* pUserObject) {
    CC_SAFE_RETAIN(pUserObject);
    CC_SAFE_RELEASE(m_pUserObject);
    m_pUserObject = pUserObject;
}

void CCNode::setShaderProgram(CCGLProgram* pShaderProgram) {
    // A drawing node draws with its program: none is refused rather than drawn through.
    if (ccMisuseNull("CCNode::setShaderProgram", pShaderProgram)) return;
    CC_SAFE_RETAIN(reinterpret_cast<CCObject*>(pShaderProgram));
    CC_SAFE_RELEASE(reinterpret_cast<CCObject*>(m_pShaderProgram));
    m_pShaderProgram = pShaderProgram;
}

// Created on first request and then owned by the node, which releases it in the destructor.
CCCamera* CCNode::getCamera() {
    if (!m_pCamera) m_pCamera = new CCCamera();
    return m_pCamera;
}

// ===== script handlers =====

void CCNode::registerScriptHandler(int nHandler) {
    // At most one node handler is kept; the previous one is removed from the engine first.
    unregisterScriptHandler();
    m_nScriptHandler = nHandler;
}

void CCNode::unregisterScriptHandler() {
    if (!m_nScriptHandler) return;
    if (CCScriptEngineProtocol* pEngine = currentScriptEngine()) pEngine->removeScriptHandler(m_nScriptHandler);
    m_nScriptHandler = 0;
}

void CCNode::sendScriptNodeEvent(int nEvent) {
    if (m_eScriptType == kScriptTypeNone) return;
    if (CCScriptEngineProtocol* pEngine = currentScriptEngine()) pEngine->executeNodeEvent(this, nEvent);
}

// ===== life cycle =====

void CCNode::forEachChild(void (CCNode::*pfnEvent)(), bool bOnlyIdle) {
    // Up to 16 children are held in a stack buffer, and more spill into a vector. Taking stops at
    // the first null slot.
    const unsigned int uCount = m_pChildren ? m_pChildren->data->num : 0;
    if (uCount == 0) return;
    // The children as the event starts, each held for its call: a script handler may
    // add, remove or move children (itself included) meanwhile. One that left this
    // node is passed over; one added meanwhile had its events from addChild.
    constexpr unsigned int kInline = 16;
    CCNode* inlineChildren[kInline];
    std::vector<CCNode*> manyChildren;
    CCNode** ppChildren = inlineChildren;
    if (uCount > kInline) {
        manyChildren.resize(uCount);
        ppChildren = manyChildren.data();
    }
    unsigned int uTaken = 0;
    for (; uTaken < uCount; ++uTaken) {
        CCNode* pChild = static_cast<CCNode*>(m_pChildren->data->arr[uTaken]);
        if (!pChild) break;
        pChild->retain();
        ppChildren[uTaken] = pChild;
    }
    for (unsigned int i = 0; i < uTaken; ++i) {
        CCNode* pChild = ppChildren[i];
        // A child that left this node during the walk is passed over. With bOnlyIdle, a child
        // already running is also skipped, since it had its onEnter from addChild.
        if (pChild->m_pParent == this && !(bOnlyIdle && pChild->m_bRunning)) (pChild->*pfnEvent)();
    }
    for (unsigned int i = 0; i < uTaken; ++i) ppChildren[i]->release();
}

// m_bRunning is set before the children enter, so a child added by a handler gets its events at
// once. The bOnlyIdle walk then skips it. Timers and actions resume last.
void CCNode::onEnter() {
    m_bRunning = true;
    forEachChild(&CCNode::onEnter, true);
    sendScriptNodeEvent(kCCNodeOnEnter);
    resumeTimersAndActions();
}

// Enter-finished events run parent first; exit-start events below run children first.
void CCNode::onEnterTransitionDidFinish() {
    sendScriptNodeEvent(kCCNodeOnEnterTransitionDidFinish);
    forEachChild(&CCNode::onEnterTransitionDidFinish);
}

void CCNode::onExitTransitionDidStart() {
    forEachChild(&CCNode::onExitTransitionDidStart);
    sendScriptNodeEvent(kCCNodeOnExitTransitionDidStart);
}

// Running is cleared and timers and actions paused before the children exit.
void CCNode::onExit() {
    m_bRunning = false;
    pauseTimersAndActions();
    forEachChild(&CCNode::onExit);
    sendScriptNodeEvent(kCCNodeOnExit);
}

void CCNode::cleanup() {
    // The action manager or the scheduler may hold the only reference.
    retain();
    // Actions and timers stop before the cleanup script event and before the children are cleaned.
    stopAllActions();
    unscheduleAllTimers();
    sendScriptNodeEvent(kCCNodeOnCleanup);
    forEachChild(&CCNode::cleanup);
    release();
}

void CCNode::draw() {}

// ===== actions =====

void CCNode::setActionManager(CCActionManager* actionManager) {
    // Null and same-manager calls do nothing. On a switch, this node's actions are removed from
    // the old manager, not carried over.
    if (actionManager == m_pActionManager) return;
    if (!actionManager) {
        CCLog("CCNode::setActionManager: null refused (node tag %d)", m_nTag);
        return;
    }
    if (m_pActionManager) m_pActionManager->removeAllActionsFromTarget(this);
    CC_SAFE_RETAIN(actionManager);
    CC_SAFE_RELEASE(m_pActionManager);
    m_pActionManager = actionManager;
}

CCAction* CCNode::runAction(CCAction* action) {
    if (!action) {
        CCLog("CCNode::runAction: null action (node tag %d)", m_nTag);
        return nullptr;
    }
    // An action added to a node that is not running starts paused; onEnter's
    // resumeTimersAndActions starts it.
    m_pActionManager->addAction(action, this, !m_bRunning);
    return action;
}

void CCNode::stopAllActions() { m_pActionManager->removeAllActionsFromTarget(this); }

void CCNode::stopAction(CCAction* action) { m_pActionManager->removeAction(action); }

void CCNode::stopActionByTag(int tag) { m_pActionManager->removeActionByTag(tag, this); }

CCAction* CCNode::getActionByTag(int tag) { return m_pActionManager->getActionByTag(tag, this); }

unsigned int CCNode::numberOfRunningActions() { return m_pActionManager->numberOfRunningActionsInTarget(this); }

// ===== timers =====

void CCNode::setScheduler(CCScheduler* scheduler) {
    if (scheduler == m_pScheduler) return;
    if (!scheduler) {
        CCLog("CCNode::setScheduler: null refused (node tag %d)", m_nTag);
        return;
    }
    // As with actions, timers registered with the old scheduler are dropped, not moved.
    if (m_pScheduler) m_pScheduler->unscheduleAllForTarget(this);
    CC_SAFE_RETAIN(scheduler);
    CC_SAFE_RELEASE(m_pScheduler);
    m_pScheduler = scheduler;
}

void CCNode::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void CCNode::scheduleUpdateWithPriority(int priority) {
    // Starts paused when the node is not running, like every scheduling call here.
    m_pScheduler->scheduleUpdateForTarget(this, priority, !m_bRunning);
}

void CCNode::scheduleUpdateWithPriorityLua(int nHandler, int priority) {
    // The scheduler may hold the only reference while the entry is replaced.
    retain();
    // The old update entry and its script handler are cleared before the new handler is stored.
    unscheduleUpdate();
    m_nUpdateScriptHandler = nHandler;
    m_pScheduler->scheduleUpdateForTarget(this, priority, !m_bRunning);
    release();
}

void CCNode::unscheduleUpdate() {
    if (m_nUpdateScriptHandler) {
        if (CCScriptEngineProtocol* pEngine = currentScriptEngine())
            pEngine->removeScriptHandler(m_nUpdateScriptHandler);
        m_nUpdateScriptHandler = 0;
    }
    // Last: the scheduler may hold the only reference to this node.
    m_pScheduler->unscheduleUpdateForTarget(this);
}

// These overloads forward with interval 0, repeat kCCRepeatForever and delay 0 as needed.
void CCNode::scheduleSelector(SEL_SCHEDULE selector) { scheduleSelector(selector, 0.0f); }

void CCNode::scheduleSelector(SEL_SCHEDULE selector, float interval) {
    scheduleSelector(selector, interval, kCCRepeatForever, 0.0f);
}

void CCNode::scheduleSelector(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    // A null selector is ignored.
    if (!selector) return;
    m_pScheduler->scheduleSelector(selector, this, interval, repeat, delay, !m_bRunning);
}

void CCNode::unscheduleSelector(SEL_SCHEDULE selector) {
    if (selector) m_pScheduler->unscheduleSelector(selector, this);
}

void CCNode::unscheduleAllTimers() { m_pScheduler->unscheduleAllForTarget(this); }

// Pauses both the scheduler and the action manager for this node; onExit calls this, and onEnter
// resumes both.
void CCNode::pauseTimersAndActions() {
    m_pScheduler->pauseTarget(this);
    m_pActionManager->pauseTarget(this);
}

void CCNode::resumeTimersAndActions() {
    m_pScheduler->resumeTarget(this);
    m_pActionManager->resumeTarget(this);
}

// ===== components =====

CCComponent* CCNode::getComponent(const char* pName) const { return m_pComponentContainer->get(pName); }

// The first successful add schedules this node's update, which is what drives the components each
// frame.
bool CCNode::addComponent(CCComponent* pComponent) { return m_pComponentContainer->add(pComponent); }

bool CCNode::removeComponent(const char* pName) { return m_pComponentContainer->remove(pName); }

bool CCNode::removeComponent(CCComponent* pComponent) { return m_pComponentContainer->remove(pComponent); }

// removeAll ends with unscheduleUpdate, which also drops any script update handler set through
// scheduleUpdateWithPriorityLua.
void CCNode::removeAllComponents() { m_pComponentContainer->removeAll(); }

}  // namespace e2d

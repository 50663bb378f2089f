// CCNode: the element of the scene graph. Owns its sorted children, carries its 2D
// placement and the transform derived from it, runs actions and timers, and passes
// its life-cycle events on to its children and to its script handler.
#pragma once

#include <vector>

#include "base/CCAffineTransform.h"
#include "base/CCGeometry.h"
#include "base/CCObject.h"
#include "director/CCScheduler.h"

namespace e2d {

class CCAction;
class CCActionManager;
class CCArray;
class CCCamera;
class CCComponent;
class CCComponentContainer;
class CCGLProgram;
class CCGridBase;
class CCTouch;

// The create of the engine's classes: a new T, its init, autoreleased; deleted and
// null when init fails.
template <class T>
T* ccCreateInitialised() {
    T* pRet = new T();
    if (pRet->init()) {
        pRet->autorelease();
        return pRet;
    }
    delete pRet;
    return nullptr;
}

// Tag of a node nobody tagged.
constexpr int kCCNodeTagInvalid = -1;

// Node events handed to the script handler.
enum {
    kCCNodeOnEnter = 0,
    kCCNodeOnExit = 1,
    kCCNodeOnEnterTransitionDidFinish = 2,
    kCCNodeOnExitTransitionDidStart = 3,
    kCCNodeOnCleanup = 4,
};

class CCNode;

// Told when a node it watches is destroyed, so that whoever points at the node without
// owning it forgets it (see CCNode::addDestructionListener).
class CCNodeDestructionListener {
public:
    virtual void nodeDestroyed(CCNode* pNode) = 0;

protected:
    ~CCNodeDestructionListener() = default;
};

class CCNode : public CCObject {
public:
    // Retains the director's scheduler and action manager.
    CCNode();
    // Drops handlers, components and children (children get no exit or cleanup).
    ~CCNode() override;

    // Autoreleased; null when init fails.
    static CCNode* create();
    virtual bool init();
    // "<CCNode | Tag = %d>", held by an autoreleased string.
    const char* description();

    // Script handler update, then the components.
    void update(float dt) override;

    // ===== placement =====
    // Stores z and asks the parent to reorder this node.
    virtual void setZOrder(int nZOrder);
    // Stores z only.
    virtual void storeZOrder(int z) { m_nZOrder = z; }
    virtual int getZOrder() { return m_nZOrder; }
    virtual void setVertexZ(float vertexZ) { m_fVertexZ = vertexZ; }
    virtual float getVertexZ() { return m_fVertexZ; }
    virtual void setScaleX(float fScaleX);
    virtual float getScaleX() { return m_fScaleX; }
    virtual void setScaleY(float fScaleY);
    virtual float getScaleY() { return m_fScaleY; }
    virtual void setScale(float scale);
    // The x scale.
    virtual float getScale() { return m_fScaleX; }
    virtual void setScale(float fScaleX, float fScaleY);
    virtual void setPosition(const CCPoint& position) {
        m_obPosition = position;
        markTransformDirty();
    }
    virtual const CCPoint& getPosition() { return m_obPosition; }
    virtual void setPosition(float x, float y);
    virtual void getPosition(float* x, float* y);
    virtual void setPositionX(float x);
    virtual float getPositionX() { return m_obPosition.x; }
    virtual void setPositionY(float y);
    virtual float getPositionY() { return m_obPosition.y; }
    virtual void setSkewX(float fSkewX);
    virtual float getSkewX() { return m_fSkewX; }
    virtual void setSkewY(float fSkewY);
    virtual float getSkewY() { return m_fSkewY; }
    // Ignored when equal to the current one within FLT_EPSILON per component.
    virtual void setAnchorPoint(const CCPoint& anchorPoint);
    virtual const CCPoint& getAnchorPoint() { return m_obAnchorPoint; }
    virtual const CCPoint& getAnchorPointInPoints() { return m_obAnchorPointInPoints; }
    // Ignored when equal to the current one within FLT_EPSILON per component.
    virtual void setContentSize(const CCSize& contentSize);
    virtual const CCSize& getContentSize() const { return m_obContentSize; }
    virtual void setVisible(bool visible) { m_bVisible = visible; }
    virtual bool isVisible() { return m_bVisible; }
    // Degrees, clockwise; sets both axes.
    virtual void setRotation(float fRotation);
    virtual float getRotation() { return m_fRotationX; }
    virtual void setRotationX(float fRotaionX);
    virtual float getRotationX() { return m_fRotationX; }
    virtual void setRotationY(float fRotationY);
    virtual float getRotationY() { return m_fRotationY; }
    virtual void setOrderOfArrival(unsigned int uOrderOfArrival) { m_uOrderOfArrival = uOrderOfArrival; }
    virtual unsigned int getOrderOfArrival() { return m_uOrderOfArrival; }
    virtual void setGLServerState(int glServerState) { m_eGLServerState = glServerState; }
    virtual int getGLServerState() { return m_eGLServerState; }
    // Position then names the bottom-left corner instead of the anchor point.
    virtual void ignoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() { return m_bIgnoreAnchorPointForPosition; }

    // ===== the tree =====
    virtual void addChild(CCNode* child);
    virtual void addChild(CCNode* child, int zOrder);
    // A child that has a parent, this node itself or one of its ancestors is
    // refused with a log line.
    virtual void addChild(CCNode* child, int zOrder, int tag);
    virtual CCNode* getChildByTag(int tag);
    // Null until the first child.
    virtual CCArray* getChildren() { return m_pChildren; }
    virtual unsigned int getChildrenCount() const;
    // Not retained. A parent that is this node or below it would close a loop in the
    // tree: refused with a log line.
    virtual void setParent(CCNode* parent);
    virtual CCNode* getParent() { return m_pParent; }
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(CCNode* child);
    // A node that is not a child is left alone with a log line.
    virtual void removeChild(CCNode* child, bool cleanup);
    virtual void removeChildByTag(int tag);
    virtual void removeChildByTag(int tag, bool cleanup);
    // Whether pNode is this node or a node it draws: a child at any depth, or a
    // node drawn or held besides the children (a transition's scenes, a render
    // texture's sprite, a clipping node's stencil, a scroll view's container).
    bool reaches(const CCNode* pNode) const;
    // Whether a node this node draws draws this node again (a loop no drawing ends).
    bool drawsItself() const;
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // New z and a fresh arrival number; sorted before the next visit. A node that
    // is not a child is left alone with a log line.
    virtual void reorderChild(CCNode* child, int zOrder);
    // Stable sort by (z, arrival) when the order is dirty.
    virtual void sortAllChildren();

    // ===== attachments =====
    virtual CCGridBase* getGrid() { return m_pGrid; }
    // Retains the new grid, releases the old.
    virtual void setGrid(CCGridBase* pGrid);
    virtual int getTag() const { return m_nTag; }
    virtual void setTag(int nTag) { m_nTag = nTag; }
    virtual void* getUserData() { return m_pUserData; }
    // Not owned.
    virtual void setUserData(void* pUserData) { m_pUserData = pUserData; }
    virtual CCObject* getUserObject() { return m_pUserObject; }
    // Listeners told, in the order added, when the node is destroyed; not owned. A
    // listener added twice is told twice; one destroyed first removes itself.
    void addDestructionListener(CCNodeDestructionListener* pListener);
    void removeDestructionListener(CCNodeDestructionListener* pListener);
    // Retains the new object, releases the old.
    virtual void setUserObject(CCObject* pUserObject);
    virtual CCGLProgram* getShaderProgram() { return m_pShaderProgram; }
    // Retains the new program, releases the old.
    virtual void setShaderProgram(CCGLProgram* pShaderProgram);
    // Created on first call; the node holds one reference and releases it when it dies
    // (whoever retained the camera meanwhile keeps it).
    virtual CCCamera* getCamera();
    virtual bool isRunning() { return m_bRunning; }

    // ===== script handlers =====
    // Replaces the node-event handler (the old one goes back to the script engine).
    virtual void registerScriptHandler(int handler);
    virtual void unregisterScriptHandler();
    int getScriptHandler() const { return m_nScriptHandler; }
    int getUpdateScriptHandler() const { return m_nUpdateScriptHandler; }
    int getScriptType() const { return m_eScriptType; }

    // ===== life cycle =====
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    // Stops actions and timers, here and below.
    virtual void cleanup();
    // Draws nothing.
    virtual void draw();
    // Draws the node and its children: negative z, itself, the rest.
    virtual void visit();

    // ===== actions and timers =====
    // Removes this node's actions from the old manager; retains the new one (null refused).
    virtual void setActionManager(CCActionManager* actionManager);
    virtual CCActionManager* getActionManager() { return m_pActionManager; }
    // Removes this node's timers and updates from the old scheduler; retains the new one
    // (null refused).
    virtual void setScheduler(CCScheduler* scheduler);
    virtual CCScheduler* getScheduler() { return m_pScheduler; }

    // Answers the action; it runs paused while the node is not running.
    CCAction* runAction(CCAction* action);
    void stopAllActions();
    void stopAction(CCAction* action);
    void stopActionByTag(int tag);
    CCAction* getActionByTag(int tag);
    unsigned int numberOfRunningActions();

    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void scheduleUpdateWithPriorityLua(int nHandler, int priority);
    void unscheduleUpdate();
    void scheduleSelector(SEL_SCHEDULE selector);
    void scheduleSelector(SEL_SCHEDULE selector, float interval);
    void scheduleSelector(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void unscheduleSelector(SEL_SCHEDULE selector);
    void unscheduleAllTimers();
    void pauseTimersAndActions();
    void resumeTimersAndActions();

    // ===== transforms =====
    // Calls updateTransform on every child.
    virtual void updateTransform();
    // Cached until a placement setter marks it dirty.
    virtual CCAffineTransform nodeToParentTransform();
    virtual CCAffineTransform parentToNodeTransform();
    virtual CCAffineTransform nodeToWorldTransform();
    virtual CCAffineTransform worldToNodeTransform();
    // The content rectangle in the parent's space.
    CCRect boundingBox();
    // Multiplies the model-view matrix by this node's transform (and its camera).
    void transform();
    // Applies the ancestors' transforms, root first.
    void transformAncestors();

    CCPoint convertToNodeSpace(const CCPoint& worldPoint);
    CCPoint convertToWorldSpace(const CCPoint& nodePoint);
    CCPoint convertToNodeSpaceAR(const CCPoint& worldPoint);
    CCPoint convertToWorldSpaceAR(const CCPoint& nodePoint);
    CCPoint convertTouchToNodeSpace(CCTouch* touch);
    CCPoint convertTouchToNodeSpaceAR(CCTouch* touch);

    // ===== components =====
    CCComponent* getComponent(const char* pName) const;
    virtual bool addComponent(CCComponent* pComponent);
    virtual bool removeComponent(const char* pName);
    virtual bool removeComponent(CCComponent* pComponent);
    virtual void removeAllComponents();

protected:
    // A new children array (+1, the caller keeps it), which scripts may read but not
    // change: the nodes it holds are changed through addChild, removeChild and
    // reorderChild, that keep each child's links and the draw order with it.
    static CCArray* newChildrenArray(unsigned int uCapacity);
    // A life-cycle event to every child in order (with bOnlyIdle, to those not running),
    // over the children as the event starts; those that left meanwhile are passed over.
    void forEachChild(void (CCNode::*pfnEvent)(), bool bOnlyIdle = false);
    // Starts loading the child after child i of the visit.
    void prefetchNext(unsigned int i) const;
    // The camera's look-at about the anchor, unless a grid is active.
    void applyCamera();
    // Marks the cached transform and its inverse for recomputation.
    void markTransformDirty() { m_bTransformDirty = m_bInverseDirty = true; }
    // The script engine's node event, when this node reports to one.
    void sendScriptNodeEvent(int nEvent);
    // onExitTransitionDidStart, onExit and cleanup as a running child leaves (sent
    // once, also when a handler of them removes the child again), then the unlink.
    void detachChild(CCNode* child, bool doCleanup);
    // Whether this node is the node or one of its descendants.
    bool isDescendantOf(const CCNode* pNode) const;
    // Whether child below this node would close a loop: the parent links or the
    // nodes drawn would lead back to it.
    bool wouldLoop(const CCNode* child) const { return isDescendantOf(child) || child->reaches(this); }
    // Appends the nodes this node draws or holds besides its children; none here.
    virtual void appendDrawnNodes(std::vector<const CCNode*>& out) const {}

    // The fields every visit reads come first, within one cache line or two.
    CCArray* m_pChildren;            // retained; null until the first child
    CCAffineTransform m_sTransform;  // valid while m_bTransformDirty is false
    float m_fVertexZ;
    int m_nZOrder;
    unsigned int m_uOrderOfArrival;
    bool m_bVisible;
    bool m_bTransformDirty;
    bool m_bInverseDirty;
    bool m_bReorderChildDirty;
    CCCamera* m_pCamera;  // retained; null until asked for
    CCGridBase* m_pGrid;  // retained

    float m_fRotationX;
    float m_fRotationY;
    float m_fScaleX;
    float m_fScaleY;
    CCPoint m_obPosition;
    float m_fSkewX;
    float m_fSkewY;
    CCPoint m_obAnchorPointInPoints;
    CCPoint m_obAnchorPoint;
    CCSize m_obContentSize;
    CCAffineTransform m_sInverse;
    CCNode* m_pParent;  // weak
    int m_nTag;
    void* m_pUserData;              // not owned
    CCObject* m_pUserObject;        // retained
    CCGLProgram* m_pShaderProgram;  // retained
    int m_eGLServerState;
    CCScheduler* m_pScheduler;          // retained
    CCActionManager* m_pActionManager;  // retained
    bool m_bRunning;
    bool m_bIgnoreAnchorPointForPosition;
    bool m_bDetaching;                            // its parent is sending it the events of its removal
    int m_nScriptHandler;                         // 0 = none
    int m_nUpdateScriptHandler;                   // 0 = none
    int m_eScriptType;                            // the script engine's type at construction
    CCComponentContainer* m_pComponentContainer;  // owned
    std::vector<CCNodeDestructionListener*>* m_pDestructionListeners;  // owned, null until one is added

private:
    static unsigned int s_globalOrderOfArrival;
};

}  // namespace e2d

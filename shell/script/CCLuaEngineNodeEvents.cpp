// The Lua engine's events raised by nodes, menu items, call-function actions and
// layers. Each reads the handler id from its owner and hands it to the handler side
// (CCLuaEngine.cpp). A layer's events go to the handler of its matching entry, a menu
// item's tap to its tap handler.
#include <vector>

#include "actions/CCActionCallFunc.h"
#include "base/CCSet.h"
#include "input/CCTouch.h"
#include "layers/CCLayer.h"
#include "menus/CCMenuItem.h"
#include "nodes/CCNode.h"
#include "script/CCLuaEngine.h"

namespace e2d {

// Collects each CCTouch in the set and skips entries of any other type. A null or empty set still
// calls the handler, with an empty table.
int CCLuaEngine::executeTouchesHandler(int nHandler, int eventType, CCSet* pTouches) {
    std::vector<CCLuaTouchPoint> vecPoints;
    if (pTouches != nullptr) {
        for (CCSetIterator it = pTouches->begin(); it != pTouches->end(); ++it) {
            CCTouch* pTouch = dynamic_cast<CCTouch*>(*it);
            if (pTouch == nullptr) continue;
            CCPoint pt = pTouch->getLocation();  // view location in GL coordinates
            // Touches enter the table in the set's iteration order.
            vecPoints.push_back({pt.x, pt.y, pTouch->getID()});
        }
    }
    // An empty vector may yield a null pointer here, but its count of 0 keeps the handler side
    // from reading it.
    return executeLayerTouchesHandler(nHandler, eventType, vecPoints.data(), (int)vecPoints.size());
}

int CCLuaEngine::executeTouchHandler(int nHandler, int eventType, CCTouch* pTouch) {
    // Unlike the touches path, a null touch raises no call.
    if (pTouch == nullptr) return 0;
    return executeLayerTouchHandler(nHandler, eventType, pTouch->getLocation(), pTouch);
}

int CCLuaEngine::executeNodeEvent(CCNode* pNode, int nAction) {
    if (pNode == nullptr) return 0;
    // The node's handler id goes on unchecked; an id of 0, or an action outside 0 to 4, is dropped
    // on the handler side.
    return executeNodeEventHandler(pNode->getScriptHandler(), nAction);
}

int CCLuaEngine::executeMenuItemEvent(CCMenuItem* pMenuItem) {
    // A tap handler id of 0 means the item has no script tap handler.
    if (pMenuItem == nullptr || pMenuItem->getScriptTapHandler() == 0) return 0;
    return executeMenuItemHandler(pMenuItem->getScriptTapHandler(), pMenuItem->getTag(), pMenuItem);
}

int CCLuaEngine::executeCallFuncActionEvent(CCCallFunc* pAction, CCObject* pTarget) {
    if (pAction == nullptr) return 0;
    return executeCallFuncHandler(pAction->getScriptHandler(), pTarget);
}

int CCLuaEngine::executeLayerTouchesEvent(CCLayer* pLayer, int eventType, CCSet* pTouches) {
    // A layer's touch events are answered only when the layer has a touch handler entry holding a
    // non-zero id.
    if (pLayer == nullptr || pLayer->getScriptTouchHandlerEntry() == nullptr) return 0;
    int nHandler = pLayer->getScriptTouchHandlerEntry()->getHandler();
    return nHandler ? executeTouchesHandler(nHandler, eventType, pTouches) : 0;
}

int CCLuaEngine::executeLayerTouchEvent(CCLayer* pLayer, int eventType, CCTouch* pTouch) {
    if (pLayer == nullptr || pLayer->getScriptTouchHandlerEntry() == nullptr) return 0;
    int nHandler = pLayer->getScriptTouchHandlerEntry()->getHandler();
    return nHandler ? executeTouchHandler(nHandler, eventType, pTouch) : 0;
}

int CCLuaEngine::executeLayerKeypadEvent(CCLayer* pLayer, int eventType) {
    if (pLayer == nullptr || pLayer->getScriptKeypadHandlerEntry() == nullptr) return 0;
    int nHandler = pLayer->getScriptKeypadHandlerEntry()->getHandler();
    return nHandler ? executeLayerKeypadHandler(nHandler, eventType) : 0;
}

int CCLuaEngine::executeAccelerometerEvent(CCLayer* pLayer, CCAcceleration* pAccelerationValue) {
    if (pLayer == nullptr || pAccelerationValue == nullptr || pLayer->getScriptAccelerateHandlerEntry() == nullptr)
        return 0;
    int nHandler = pLayer->getScriptAccelerateHandlerEntry()->getHandler();
    if (nHandler == 0) return 0;
    // The fields are passed on as doubles; the handler side narrows them to float.
    const CCAcceleration& a = *pAccelerationValue;
    return executeAccelerometerHandler(nHandler, a.x, a.y, a.z, a.timestamp);
}

}  // namespace e2d

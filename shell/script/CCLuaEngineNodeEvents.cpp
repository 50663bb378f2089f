// The Lua engine's events raised by nodes, menu items, call-function actions and
// layers. Each reads the handler id from its owner and hands it to the handler side
// (CCLuaEngine.cpp). Menu items, call-function actions and layers are not part of
// the engine yet: until they land, no object of theirs can raise an event, and their
// entries answer 0.
#include "nodes/CCNode.h"
#include "script/CCLuaEngine.h"

namespace e2d {

int CCLuaEngine::executeNodeEvent(CCNode* pNode, int nAction) {
    if (pNode == nullptr) return 0;
    return executeNodeEventHandler(pNode->getScriptHandler(), nAction);
}

int CCLuaEngine::executeMenuItemEvent(CCMenuItem* pMenuItem) {
    (void)pMenuItem;
    return 0;
}

int CCLuaEngine::executeCallFuncActionEvent(CCCallFunc* pAction, CCObject* pTarget) {
    (void)pAction;
    (void)pTarget;
    return 0;
}

int CCLuaEngine::executeLayerTouchesEvent(CCLayer* pLayer, int eventType, CCSet* pTouches) {
    (void)pLayer;
    (void)eventType;
    (void)pTouches;
    return 0;
}

int CCLuaEngine::executeLayerTouchEvent(CCLayer* pLayer, int eventType, CCTouch* pTouch) {
    (void)pLayer;
    (void)eventType;
    (void)pTouch;
    return 0;
}

int CCLuaEngine::executeLayerKeypadEvent(CCLayer* pLayer, int eventType) {
    (void)pLayer;
    (void)eventType;
    return 0;
}

int CCLuaEngine::executeAccelerometerEvent(CCLayer* pLayer, CCAcceleration* pAccelerationValue) {
    (void)pLayer;
    (void)pAccelerationValue;
    return 0;
}

}  // namespace e2d

// CCTransitionScene and CCTransitionSceneOriented: the scenes' hand-over and the
// touch switch every transition kind shares.
#include "transitions/CCTransition.h"

#include "actions/CCActionCallFunc.h"
#include "actions/CCActionComposite.h"
#include "actions/CCActionInterval.h"
#include "base/ccMisuse.h"
#include "director/CCDirector.h"
#include "director/CCScheduler.h"
#include "input/CCTouchDispatcher.h"
#include "nodes/CCCamera.h"
#include "platform/CCCommon.h"

namespace e2d {

namespace {

void setTouchDispatch(bool bOn) {
    CCTouchDispatcher* pDispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    if (pDispatcher) pDispatcher->setDispatchEvents(bOn);
}

// Position (0, 0), scale 1, rotation 0 and the camera back at rest.
void resetTransform(CCScene* pScene, bool bVisible) {
    pScene->setVisible(bVisible);
    pScene->setPosition(CCPoint(0, 0));
    pScene->setScale(1.0f);
    pScene->setRotation(0.0f);
    pScene->getCamera()->restore();
}

}  // namespace

CCTransitionScene::CCTransitionScene()
    : m_pInScene(nullptr),
      m_pOutScene(nullptr),
      m_fDuration(0),
      m_bIsInSceneOnTop(false),
      m_bIsSendCleanupToScene(false),
      m_bPlain(false),
      m_bHandedOver(false),
      m_bEnteredByReplace(false) {}

CCTransitionScene::~CCTransitionScene() {
    CC_SAFE_RELEASE(m_pInScene);
    CC_SAFE_RELEASE(m_pOutScene);
}

CCTransitionScene* CCTransitionScene::create(float t, CCScene* scene) {
    CCTransitionScene* pRet = ccCreateTransition<CCTransitionScene>(t, scene);
    if (pRet) pRet->m_bPlain = true;
    return pRet;
}

bool CCTransitionScene::initWithDuration(float t, CCScene* scene) {
    if (ccMisuseNull("CCTransitionScene::initWithDuration", scene) || !CCScene::init()) return false;
    CCDirector* pDirector = CCDirector::sharedDirector();
    if (scene == pDirector->getRunningScene()) {
        CCLog("CCTransitionScene::initWithDuration: the scene is already running");
        return false;
    }
    m_fDuration = t;
    m_pInScene = scene;
    m_pInScene->retain();
    m_pOutScene = pDirector->getRunningScene();
    if (!m_pOutScene) m_pOutScene = CCScene::create();
    if (!m_pOutScene) return false;
    m_pOutScene->retain();
    sceneOrder();
    return true;
}

void CCTransitionScene::sceneOrder() { m_bIsInSceneOnTop = true; }

void CCTransitionScene::draw() {
    CCScene::draw();
    if (m_bIsInSceneOnTop) {
        m_pOutScene->visit();
        m_pInScene->visit();
    } else {
        m_pInScene->visit();
        m_pOutScene->visit();
    }
}

void CCTransitionScene::onEnter() {
    CCScene::onEnter();
    m_bEnteredByReplace = CCDirector::sharedDirector()->isSendCleanupToScene();
    setTouchDispatch(false);
    m_pOutScene->onExitTransitionDidStart();
    m_pInScene->onEnter();
    if (m_bPlain) finishAfterDuration();
}

void CCTransitionScene::onExit() {
    CCScene::onExit();
    setTouchDispatch(true);
    m_pOutScene->onExit();
    if (m_bHandedOver) {
        m_pInScene->onEnterTransitionDidFinish();
    } else {
        // Another scene took this one's place: the in scene will not run.
        m_pInScene->onExitTransitionDidStart();
        m_pInScene->onExit();
    }
}

void CCTransitionScene::cleanup() {
    CCScene::cleanup();
    if (m_bHandedOver ? m_bIsSendCleanupToScene : m_bEnteredByReplace) m_pOutScene->cleanup();
    if (!m_bHandedOver) m_pInScene->cleanup();
}

void CCTransitionScene::finish() {
    resetTransform(m_pInScene, true);
    resetTransform(m_pOutScene, false);
    scheduleSelector(schedule_selector(CCTransitionScene::setNewScene), 0);
}

void CCTransitionScene::hideOutShowIn() {
    m_pInScene->setVisible(true);
    m_pOutScene->setVisible(false);
}

void CCTransitionScene::setNewScene(float dt) {
    unscheduleSelector(schedule_selector(CCTransitionScene::setNewScene));
    // Once more: a stackable move still running on a scene when finish came takes
    // the reset for another action's displacement and carries it on.
    resetTransform(m_pInScene, true);
    resetTransform(m_pOutScene, true);
    CCDirector* pDirector = CCDirector::sharedDirector();
    m_bIsSendCleanupToScene = pDirector->isSendCleanupToScene();
    m_bHandedOver = true;
    pDirector->replaceScene(m_pInScene);
}

CCFiniteTimeAction* CCTransitionScene::finishAction() {
    return CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish));
}

void CCTransitionScene::finishAfterDuration() {
    runAction(CCSequence::create(CCDelayTime::create(m_fDuration), finishAction(), nullptr));
}

CCFiniteTimeAction* CCTransitionScene::hideOutShowInAction() {
    return CCCallFunc::create(this, callfunc_selector(CCTransitionScene::hideOutShowIn));
}

// ===== CCTransitionSceneOriented =====

CCTransitionSceneOriented* CCTransitionSceneOriented::create(float t, CCScene* scene, tOrientation orientation) {
    CCTransitionSceneOriented* pRet = ccCreateOrientedTransition<CCTransitionSceneOriented>(t, scene, orientation);
    if (pRet) pRet->m_bPlain = true;
    return pRet;
}

bool CCTransitionSceneOriented::initWithDuration(float t, CCScene* scene, tOrientation orientation) {
    if (!CCTransitionScene::initWithDuration(t, scene)) return false;
    m_eOrientation = orientation;
    return true;
}

}  // namespace e2d

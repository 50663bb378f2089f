// CCTransitionScene and CCTransitionSceneOriented: the scenes' hand-over and the
// touch switch every transition kind shares.
#include "transitions/CCTransition.h"

#include "actions/CCActionCallFunc.h"
#include "actions/CCActionComposite.h"
#include "actions/CCActionInterval.h"
#include "actions/CCGridBase.h"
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

// Stops what the transition runs on the scene and puts away its grid, leaving the
// scene's own actions running.
void stopTransitionActions(CCScene* pScene) {
    while (pScene->getActionByTag(kSceneTransitionAction)) pScene->stopActionByTag(kSceneTransitionAction);
    if (pScene->getGrid()) pScene->getGrid()->setActive(false);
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

void ccRunTransitionAction(CCNode* pScene, CCAction* pAction) {
    if (!pScene || !pAction) return;
    pAction->setTag(kSceneTransitionAction);
    pScene->runAction(pAction);
}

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
    if (ccMisuseNull("CCTransitionScene::initWithDuration", scene)) return false;
    if (m_pInScene) {
        // Its scenes are fixed once made (and may be running): a second init would leak
        // them or leave them half entered.
        CCLog("CCTransitionScene::initWithDuration: the transition is already initialised");
        return false;
    }
    if (!CCScene::init()) return false;
    CCDirector* pDirector = CCDirector::sharedDirector();
    if (scene == pDirector->getRunningScene()) {
        CCLog("CCTransitionScene::initWithDuration: the scene is already running");
        return false;
    }
    CCScene* pRunning = pDirector->getRunningScene();
    if (scene->reaches(this) || (pRunning && pRunning->reaches(this))) {
        CCLog("CCTransitionScene::initWithDuration: the %s scene draws the transition itself; not made",
              scene->reaches(this) ? "in" : "out");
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
    if (!m_pInScene) return;  // not initialised, not entered yet
    if (m_bIsInSceneOnTop) {
        m_pOutScene->visit();
        m_pInScene->visit();
    } else {
        m_pInScene->visit();
        m_pOutScene->visit();
    }
}

void CCTransitionScene::onEnter() {
    if (!m_pInScene) {
        // Made without its scenes (new, never initialised): it passes at once between two
        // empty scenes instead of reaching for scenes it does not have.
        CCLog("CCTransitionScene: entered without being initialised; it shows nothing");
        m_pInScene = CCScene::create();
        m_pOutScene = CCScene::create();
        CC_SAFE_RETAIN(m_pInScene);
        CC_SAFE_RETAIN(m_pOutScene);
        m_fDuration = 0;
        m_bPlain = true;
    }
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
    // Asked for directly before the end, the in scene arrives as at the hand-over:
    // it is not cleaned up on the way.
    if (!m_bHandedOver && CCDirector::sharedDirector()->getNextScene() == m_pInScene) {
        stopTransitionActions(m_pInScene);
        stopTransitionActions(m_pOutScene);
        resetTransform(m_pInScene, true);
        resetTransform(m_pOutScene, false);
        m_bIsSendCleanupToScene = CCDirector::sharedDirector()->isSendCleanupToScene();
        m_bHandedOver = true;
    }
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
    if (!m_pInScene) return;  // not initialised, never entered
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
    CCDirector* pDirector = CCDirector::sharedDirector();
    CCScene* pNext = pDirector->getNextScene();
    if (pDirector->getRunningScene() != this || (pNext && pNext != this)) {
        // Another scene was asked for since this transition started (it may be the out
        // scene of a later transition): the scene asked for last runs, so this one
        // only shows its end. This transition asked for again is no other scene: the
        // in scene still takes over from it.
        resetTransform(m_pInScene, true);
        resetTransform(m_pOutScene, false);
        return;
    }
    // Once more: a stackable move still running on a scene when finish came takes
    // the reset for another action's displacement and carries it on.
    resetTransform(m_pInScene, true);
    resetTransform(m_pOutScene, true);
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

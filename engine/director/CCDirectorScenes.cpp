// CCDirector: the scene stack. A scene pushed, replaced or popped becomes running
// at the next drawn pass (setNextScene).
#include "base/CCArray.h"
#include "director/CCDirector.h"
#include "nodes/CCScene.h"
#include "platform/CCCommon.h"

namespace e2d {

unsigned int CCDirector::getSceneStackSize() const { return m_pobScenesStack->count(); }

void CCDirector::runWithScene(CCScene* pScene) {
    if (!pScene) {
        CCLog("CCDirector::runWithScene: null scene");
        return;
    }
    if (m_pRunningScene) {
        CCLog("CCDirector::runWithScene: a scene is already running; use replaceScene");
        return;
    }
    pushScene(pScene);
    startAnimation();
}

void CCDirector::pushScene(CCScene* pScene) {
    if (!pScene) {
        CCLog("CCDirector::pushScene: null scene");
        return;
    }
    if (pScene->drawsItself()) {
        CCLog("CCDirector::pushScene: the scene draws itself again; not pushed");
        return;
    }
    m_bSendCleanupToScene = false;
    m_pobScenesStack->addObject(pScene);
    m_pNextScene = pScene;
}

void CCDirector::replaceScene(CCScene* pScene) {
    if (!pScene) {
        CCLog("CCDirector::replaceScene: null scene");
        return;
    }
    if (pScene->drawsItself()) {
        CCLog("CCDirector::replaceScene: the scene draws itself again; not run");
        return;
    }
    const unsigned int uCount = m_pobScenesStack->count();
    if (uCount == 0) {
        // Nothing to replace: the scene is pushed.
        pushScene(pScene);
        return;
    }
    m_bSendCleanupToScene = true;
    m_pobScenesStack->replaceObjectAtIndex(uCount - 1, pScene);
    m_pNextScene = pScene;
}

void CCDirector::popScene() {
    if (!m_pRunningScene) {
        CCLogHookReport("popScene: running scene should not null");
        return;
    }
    m_pobScenesStack->removeLastObject();
    const unsigned int uCount = m_pobScenesStack->count();
    if (uCount == 0) {
        end();
    } else {
        m_bSendCleanupToScene = true;
        m_pNextScene = static_cast<CCScene*>(m_pobScenesStack->objectAtIndex(uCount - 1));
    }
}

void CCDirector::popToRootScene() { popToSceneStackLevel(1); }

void CCDirector::popToSceneStackLevel(int level) {
    if (level < 0) {
        CCLog("CCDirector::popToSceneStackLevel: negative level %d ignored", level);
        return;
    }
    if (level == 0) {
        end();
        return;
    }
    if (level >= static_cast<int>(m_pobScenesStack->count())) return;
    // The stack is read again after every scene: an exit handler may pop or push.
    while (static_cast<int>(m_pobScenesStack->count()) > level) {
        CCScene* pCurrent = static_cast<CCScene*>(m_pobScenesStack->lastObject());
        pCurrent->retain();
        if (pCurrent->isRunning()) {
            pCurrent->onExitTransitionDidStart();
            pCurrent->onExit();
        }
        if (m_pobScenesStack->lastObject() == pCurrent) {
            pCurrent->cleanup();
            m_pobScenesStack->removeLastObject();
        } else if (!m_pobScenesStack->containsObject(pCurrent)) {
            // Popped by the handler: no later pass cleans it, send-cleanup ends false.
            pCurrent->cleanup();
        }
        pCurrent->release();
    }
    m_pNextScene = static_cast<CCScene*>(m_pobScenesStack->lastObject());
    m_bSendCleanupToScene = false;
}

void CCDirector::end() { m_bPurgeDirecotorInNextLoop = true; }

void CCDirector::setNextScene() {
    const bool bRunningIsTransition = m_pRunningScene && m_pRunningScene->isTransitionScene();
    const bool bNextIsTransition = m_pNextScene->isTransitionScene();
    // A scene that already left (popped to a level) is not sent its exit again.
    if (!bNextIsTransition && m_pRunningScene && m_pRunningScene->isRunning()) {
        m_pRunningScene->onExitTransitionDidStart();
        m_pRunningScene->onExit();
        if (m_bSendCleanupToScene) m_pRunningScene->cleanup();
    }
    if (m_pRunningScene) m_pRunningScene->release();
    m_pRunningScene = m_pNextScene;
    m_pNextScene->retain();
    m_pNextScene = nullptr;
    // A transition hands over the scene it has already entered; a scene that replaced
    // a transition before its end has not entered yet.
    if (!bRunningIsTransition || !m_pRunningScene->isRunning()) {
        m_pRunningScene->onEnter();
        m_pRunningScene->onEnterTransitionDidFinish();
    }
}

}  // namespace e2d

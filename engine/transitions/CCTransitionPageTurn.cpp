// The page-turn transition: a page-curl grid effect on one of the scenes.
#include "transitions/CCTransitionPageTurn.h"

#include "actions/CCActionComposite.h"
#include "actions/CCActionInstant.h"
#include "director/CCDirector.h"
#include "effects/CCActionGrid.h"
#include "effects/CCActionGrid3D.h"

namespace e2d {

CCTransitionPageTurn* CCTransitionPageTurn::create(float t, CCScene* scene, bool backwards) {
    return ccCreateWith<CCTransitionPageTurn>(
        [&](CCTransitionPageTurn* p) { return p->initWithDuration(t, scene, backwards); });
}

bool CCTransitionPageTurn::initWithDuration(float t, CCScene* scene, bool backwards) {
    // The direction must be set before the base init, which calls sceneOrder.
    m_bBack = backwards;
    return CCTransitionScene::initWithDuration(t, scene);
}

// Turning backwards puts the in scene on top, since it is the page laid down.
void CCTransitionPageTurn::sceneOrder() { m_bIsInSceneOnTop = m_bBack; }

CCActionInterval* CCTransitionPageTurn::actionWithSize(const CCSize& vector) {
    CCActionInterval* curl = CCPageTurn3D::create(m_fDuration, vector);
    // ReverseTime plays the curl from its end, so the page flattens instead of curling away.
    return m_bBack ? CCReverseTime::create(curl) : curl;
}

void CCTransitionPageTurn::onEnter() {
    CCTransitionScene::onEnter();
    const CCSize s = CCDirector::sharedDirector()->getWinSize();
    // More tiles along the longer side: 480x320 gives 16 columns by 12 rows. A square or portrait
    // window gives 12 by 16.
    const CCSize grid = s.width > s.height ? CCSize(16, 12) : CCSize(12, 16);
    CCActionInterval* curl = actionWithSize(grid);
    if (!m_bBack) {
        // Forward: the out scene curls away. StopGrid comes after finish, so the grid is removed
        // last.
        ccRunTransitionAction(m_pOutScene, CCSequence::create(curl, finishAction(), CCStopGrid::create(), nullptr));
    } else {
        // Hidden until the sequence's CCShow, so the in scene does not show flat before the curl
        // begins.
        m_pInScene->setVisible(false);
        ccRunTransitionAction(m_pInScene, 
            CCSequence::create(CCShow::create(), curl, finishAction(), CCStopGrid::create(), nullptr));
    }
}

}  // namespace e2d

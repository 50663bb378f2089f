// The tiled transitions. The tile kinds run their grid action on the out scene,
// then finish and stop the grid; the split kinds run theirs on the transition.
#include "transitions/CCTransitionTiles.h"

#include <cmath>

#include "actions/CCActionComposite.h"
#include "actions/CCActionEase.h"
#include "director/CCDirector.h"
#include "effects/CCActionGrid.h"
#include "effects/CCActionTiledGrid.h"

namespace e2d {

namespace {

// Every tile grid has 12 rows.
constexpr float kGridRows = 12;
// Upper limit on the column count.
constexpr float kMaxGridColumns = 256;
// Number of pieces each split action cuts the screen into.
constexpr unsigned int kSplits = 3;

// Tile grid for the current window size.
CCSize winTileGrid() { return ccTransitionTileGrid(CCDirector::sharedDirector()->getWinSize()); }

// The out scene runs the eased tile action, then finish and stop-grid.
void runOnOutScene(CCScene* pOut, CCActionInterval* pEased, CCFiniteTimeAction* pFinish) {
    // Finish runs before StopGrid, so the grid is removed only after the handover.
    ccRunTransitionAction(pOut, CCSequence::create(pEased, pFinish, CCStopGrid::create(), nullptr));
}

}  // namespace

// The column count keeps tiles about as wide as tall. 480x320 gives trunc(12 * 1.5) = 18 columns;
// 320x480 gives 8. The count is clamped to 1 through 256. A zero or negative side skips the sum
// and gives 1 column by 12 rows.
CCSize ccTransitionTileGrid(const CCSize& winSize) {
    float columns = 1;
    if (winSize.height > 0 && winSize.width > 0) {
        columns = std::trunc(kGridRows * winSize.width / winSize.height);
        columns = std::fmax(1.0f, std::fmin(columns, kMaxGridColumns));
    }
    return CCSize(columns, kGridRows);
}

// ===== CCTransitionTurnOffTiles =====

CCTransitionTurnOffTiles* CCTransitionTurnOffTiles::create(float t, CCScene* scene) {
    return ccCreateTransition<CCTransitionTurnOffTiles>(t, scene);
}

// The out scene stays on top, and its tiles switch off to show the in scene beneath.
void CCTransitionTurnOffTiles::sceneOrder() { m_bIsInSceneOnTop = false; }

void CCTransitionTurnOffTiles::onEnter() {
    CCTransitionScene::onEnter();
    runOnOutScene(m_pOutScene, easeActionWithAction(CCTurnOffTiles::create(m_fDuration, winTileGrid())),
                  finishAction());
}

// No easing: the tile action runs at a steady rate.
CCActionInterval* CCTransitionTurnOffTiles::easeActionWithAction(CCActionInterval* action) { return action; }

// ===== CCTransitionSplitCols / Rows =====

CCTransitionSplitCols* CCTransitionSplitCols::create(float t, CCScene* scene) {
    return ccCreateTransition<CCTransitionSplitCols>(t, scene);
}

// Half the duration, because the split runs forward and then reversed.
CCActionInterval* CCTransitionSplitCols::action() { return CCSplitCols::create(m_fDuration / 2, kSplits); }

void CCTransitionSplitCols::onEnter() {
    CCTransitionScene::onEnter();
    // Hidden until the scenes swap at the midpoint.
    m_pInScene->setVisible(false);
    CCActionInterval* split = action();
    CCActionInterval* there =
        CCSequence::create(split, hideOutShowInAction(), split->reverse(), nullptr);
    // Runs on the transition itself rather than on a scene. The whole there-and-back is eased as
    // one, then finish and StopGrid follow.
    runAction(CCSequence::create(easeActionWithAction(there), finishAction(), CCStopGrid::create(), nullptr));
}

CCActionInterval* CCTransitionSplitCols::easeActionWithAction(CCActionInterval* action) {
    // Rate 3 ease in-out: slow at both ends of the whole split sequence.
    return CCEaseInOut::create(action, 3.0f);
}

CCTransitionSplitRows* CCTransitionSplitRows::create(float t, CCScene* scene) {
    return ccCreateTransition<CCTransitionSplitRows>(t, scene);
}

// Rows instead of columns; the rest is inherited from SplitCols.
CCActionInterval* CCTransitionSplitRows::action() { return CCSplitRows::create(m_fDuration / 2, kSplits); }

// ===== CCTransitionFadeTR family =====

CCTransitionFadeTR* CCTransitionFadeTR::create(float t, CCScene* scene) {
    return ccCreateTransition<CCTransitionFadeTR>(t, scene);
}

CCActionInterval* CCTransitionFadeTR::actionWithSize(const CCSize& size) {
    // Fades the tiles over the full duration on the given grid.
    return CCFadeOutTRTiles::create(m_fDuration, size);
}

// The out scene stays on top while its tiles fade away over the in scene.
void CCTransitionFadeTR::sceneOrder() { m_bIsInSceneOnTop = false; }

void CCTransitionFadeTR::onEnter() {
    CCTransitionScene::onEnter();
    // The grid comes from the window size, and the out scene runs the action.
    runOnOutScene(m_pOutScene, easeActionWithAction(actionWithSize(winTileGrid())), finishAction());
}

// No easing.
CCActionInterval* CCTransitionFadeTR::easeActionWithAction(CCActionInterval* action) { return action; }

CCTransitionFadeBL* CCTransitionFadeBL::create(float t, CCScene* scene) {
    return ccCreateTransition<CCTransitionFadeBL>(t, scene);
}

CCActionInterval* CCTransitionFadeBL::actionWithSize(const CCSize& size) {
    // Same set-up as FadeTR, with a different tile-fade action.
    return CCFadeOutBLTiles::create(m_fDuration, size);
}

CCTransitionFadeUp* CCTransitionFadeUp::create(float t, CCScene* scene) {
    return ccCreateTransition<CCTransitionFadeUp>(t, scene);
}

CCActionInterval* CCTransitionFadeUp::actionWithSize(const CCSize& size) {
    return CCFadeOutUpTiles::create(m_fDuration, size);
}

CCTransitionFadeDown* CCTransitionFadeDown::create(float t, CCScene* scene) {
    return ccCreateTransition<CCTransitionFadeDown>(t, scene);
}

CCActionInterval* CCTransitionFadeDown::actionWithSize(const CCSize& size) {
    return CCFadeOutDownTiles::create(m_fDuration, size);
}

}  // namespace e2d

// The progress transitions: a progress timer over an image of one scene.
#include "transitions/CCTransitionProgress.h"

#include "actions/CCActionComposite.h"
#include "actions/CCActionProgressTimer.h"
#include "director/CCDirector.h"
#include "misc/CCProgressTimer.h"
#include "misc/CCRenderTexture.h"
#include "sprites/CCSprite.h"

namespace e2d {

namespace {

// Z order for the animated node. It is also tagged kCCSceneRadial so onExit can find and remove
// it.
constexpr int kProgressNodeZ = 2;

// How a kind shows its image.
struct ProgressLook {
    // Radial pie or bar.
    CCProgressTimerType eType;
    // Runs the radial sweep the other way round.
    bool bReverse;
    // The point the bar or pie shrinks to and grows from, in the sprite's unit coordinates.
    CCPoint tMidpoint;
    // Which axes a bar changes along: (1, 0) changes only width, (0, 1) only height, (1, 1) both.
    CCPoint tBarChangeRate;
    // The percentage shown before the ProgressFromTo action starts.
    float fPercentage;
};

// Unit centre, used both as a midpoint and as an anchor.
const CCPoint kCentre(0.5f, 0.5f);

// A timer over the texture's sprite, flipped upright (the image is upside down)
// and centred on the window; autoreleased.
CCProgressTimer* makeTimer(CCRenderTexture* texture, const ProgressLook& look) {
    // No texture gives no node, which onEnter treats as having nothing to animate.
    if (!texture) return nullptr;
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    CCProgressTimer* node = CCProgressTimer::create(texture->getSprite());
    // The captured image comes out upside down, so the sprite is flipped upright.
    node->getSprite()->setFlipY(true);
    node->setType(look.eType);
    node->setReverseDirection(look.bReverse);
    node->setMidpoint(look.tMidpoint);
    node->setBarChangeRate(look.tBarChangeRate);
    node->setPercentage(look.fPercentage);
    // Centred with a centre anchor, so the timer covers the window.
    node->setPosition(CCPoint(size.width / 2, size.height / 2));
    node->setAnchorPoint(kCentre);
    return node;
}

}  // namespace

CCTransitionProgress::CCTransitionProgress() : m_fTo(0), m_fFrom(0), m_pSceneToBeModified(nullptr) {}

CCTransitionProgress* CCTransitionProgress::create(float t, CCScene* scene) {
    return ccCreateTransition<CCTransitionProgress>(t, scene);
}

// The base kind has no node, so onEnter only waits out the duration before the handover.
CCNode* CCTransitionProgress::progressTimerNodeWithRenderTexture(CCRenderTexture* texture) { return nullptr; }

// Default: capture the out scene and run from 100 to 0, i.e. from fully shown to gone.
void CCTransitionProgress::setupTransition() {
    m_pSceneToBeModified = m_pOutScene;
    m_fFrom = 100;
    m_fTo = 0;
}

// The out scene is drawn over the in scene.
void CCTransitionProgress::sceneOrder() { m_bIsInSceneOnTop = false; }

void CCTransitionProgress::onEnter() {
    CCTransitionScene::onEnter();
    // Must run after the base onEnter and before the capture, since it picks which scene to
    // capture.
    setupTransition();
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    // The size is truncated to whole pixels, e.g. a width of 480.5 gives 480.
    CCRenderTexture* texture = CCRenderTexture::create(int(size.width), int(size.height));
    if (!texture) {
        // Nothing to show the sweep with: hand over now rather than leave touches
        // off for good.
        finish();
        return;
    }
    texture->getSprite()->setAnchorPoint(kCentre);
    texture->setPosition(CCPoint(size.width / 2, size.height / 2));
    texture->setAnchorPoint(kCentre);
    // Clears to opaque black, so uncovered parts of the image are black rather than see-through.
    texture->beginWithClear(0, 0, 0, 1);
    // Draws the chosen scene into the texture.
    m_pSceneToBeModified->visit();
    texture->endToLua();

    // Only when the out scene is the captured one: the real out scene is hidden and the in scene
    // shown, so only the image stands for the old scene.
    if (m_pSceneToBeModified == m_pOutScene) hideOutShowIn();
    CCNode* node = progressTimerNodeWithRenderTexture(texture);
    if (!node) {
        // No node to animate: wait out the duration on the transition itself.
        finishAfterDuration();
        return;
    }
    // Animates the percentage from m_fFrom to m_fTo over the duration, then hands over.
    node->runAction(
        CCSequence::create(CCProgressFromTo::create(m_fDuration, m_fFrom, m_fTo), finishAction(), nullptr));
    // Tagged so onExit can remove it.
    addChild(node, kProgressNodeZ, kCCSceneRadial);
}

void CCTransitionProgress::onExit() {
    // Removed with cleanup, which stops the node's running actions before the base exit.
    removeChildByTag(kCCSceneRadial, true);
    CCTransitionScene::onExit();
}

// ===== the kinds =====

CCTransitionProgressRadialCCW* CCTransitionProgressRadialCCW::create(float t, CCScene* scene) {
    return ccCreateTransition<CCTransitionProgressRadialCCW>(t, scene);
}

CCNode* CCTransitionProgressRadialCCW::progressTimerNodeWithRenderTexture(CCRenderTexture* texture) {
    // Radial, not reversed, starting full at 100; the base setup takes it to 0.
    return makeTimer(texture, ProgressLook{kCCProgressTimerTypeRadial, false, kCentre, CCPoint(1, 1), 100});
}

CCTransitionProgressRadialCW* CCTransitionProgressRadialCW::create(float t, CCScene* scene) {
    return ccCreateTransition<CCTransitionProgressRadialCW>(t, scene);
}

CCNode* CCTransitionProgressRadialCW::progressTimerNodeWithRenderTexture(CCRenderTexture* texture) {
    // As the CCW kind but with the direction reversed.
    return makeTimer(texture, ProgressLook{kCCProgressTimerTypeRadial, true, kCentre, CCPoint(1, 1), 100});
}

CCTransitionProgressHorizontal* CCTransitionProgressHorizontal::create(float t, CCScene* scene) {
    return ccCreateTransition<CCTransitionProgressHorizontal>(t, scene);
}

CCNode* CCTransitionProgressHorizontal::progressTimerNodeWithRenderTexture(CCRenderTexture* texture) {
    // Only the width changes, about midpoint x = 1, starting at 100.
    return makeTimer(texture, ProgressLook{kCCProgressTimerTypeBar, false, CCPoint(1, 0), CCPoint(1, 0), 100});
}

CCTransitionProgressVertical* CCTransitionProgressVertical::create(float t, CCScene* scene) {
    return ccCreateTransition<CCTransitionProgressVertical>(t, scene);
}

CCNode* CCTransitionProgressVertical::progressTimerNodeWithRenderTexture(CCRenderTexture* texture) {
    // Only the height changes, about midpoint (0, 0), starting at 100.
    return makeTimer(texture, ProgressLook{kCCProgressTimerTypeBar, false, CCPoint(0, 0), CCPoint(0, 1), 100});
}

CCTransitionProgressInOut* CCTransitionProgressInOut::create(float t, CCScene* scene) {
    return ccCreateTransition<CCTransitionProgressInOut>(t, scene);
}

CCNode* CCTransitionProgressInOut::progressTimerNodeWithRenderTexture(CCRenderTexture* texture) {
    // Starts at 0 and grows in both axes from the centre, matching this kind's 0-to-100 setup.
    return makeTimer(texture, ProgressLook{kCCProgressTimerTypeBar, false, kCentre, CCPoint(1, 1), 0});
}

// Same order as the base: the out scene is drawn over the in scene.
void CCTransitionProgressInOut::sceneOrder() { m_bIsInSceneOnTop = false; }

void CCTransitionProgressInOut::setupTransition() {
    // The in scene is captured, so onEnter does not swap the scenes' visibility.
    m_pSceneToBeModified = m_pInScene;
    m_fFrom = 0;
    m_fTo = 100;
}

CCTransitionProgressOutIn* CCTransitionProgressOutIn::create(float t, CCScene* scene) {
    return ccCreateTransition<CCTransitionProgressOutIn>(t, scene);
}

CCNode* CCTransitionProgressOutIn::progressTimerNodeWithRenderTexture(CCRenderTexture* texture) {
    // Both axes change from the centre; with the base setup it runs 100 to 0, so the image shrinks
    // into the middle.
    return makeTimer(texture, ProgressLook{kCCProgressTimerTypeBar, false, kCentre, CCPoint(1, 1), 100});
}

}  // namespace e2d

// The fade and cross-fade transitions, both drawing a layer tagged kSceneFade
// over the scenes.
#include "transitions/CCTransitionFade.h"

#include "actions/CCActionAppearance.h"
#include "actions/CCActionComposite.h"
#include "director/CCDirector.h"
#include "layers/CCLayerColor.h"
#include "misc/CCRenderTexture.h"
#include "sprites/CCSprite.h"

namespace e2d {

namespace {

constexpr int kFadeLayerZ = 2;

// An image of the scene the size of the window, centred on it (autoreleased);
// null when the render texture cannot be made.
CCRenderTexture* captureScene(CCScene* pScene, const CCSize& size) {
    CCRenderTexture* texture = CCRenderTexture::create(int(size.width), int(size.height));
    if (!texture) return nullptr;
    const CCPoint centre(0.5f, 0.5f);
    texture->getSprite()->setAnchorPoint(centre);
    texture->setPosition(CCPoint(size.width / 2, size.height / 2));
    texture->setAnchorPoint(centre);
    texture->begin();
    pScene->visit();
    texture->endToLua();
    return texture;
}

}  // namespace

// ===== CCTransitionFade =====

CCTransitionFade::CCTransitionFade() : m_tColor{0, 0, 0, 0} {}

CCTransitionFade* CCTransitionFade::create(float duration, CCScene* scene, const ccColor3B& color) {
    return ccCreateWith<CCTransitionFade>([&](CCTransitionFade* p) { return p->initWithDuration(duration, scene, color); });
}

CCTransitionFade* CCTransitionFade::create(float duration, CCScene* scene) {
    return create(duration, scene, ccColor3B{0, 0, 0});
}

bool CCTransitionFade::initWithDuration(float t, CCScene* scene, const ccColor3B& color) {
    if (!CCTransitionScene::initWithDuration(t, scene)) return false;
    m_tColor = ccColor4B{color.r, color.g, color.b, 0};
    return true;
}

bool CCTransitionFade::initWithDuration(float t, CCScene* scene) {
    return initWithDuration(t, scene, ccColor3B{0, 0, 0});
}

void CCTransitionFade::onEnter() {
    CCTransitionScene::onEnter();
    m_pInScene->setVisible(false);
    CCLayerColor* layer = CCLayerColor::create(m_tColor);
    addChild(layer, kFadeLayerZ, kSceneFade);
    const float half = m_fDuration / 2;
    layer->runAction(CCSequence::create(CCFadeIn::create(half), hideOutShowInAction(), CCFadeOut::create(half),
                                        finishAction(), nullptr));
}

void CCTransitionFade::onExit() {
    CCTransitionScene::onExit();
    // Cleaned up: a fade cut short keeps paused actions that hold this transition.
    removeChildByTag(kSceneFade, true);
}

// ===== CCTransitionCrossFade =====

CCTransitionCrossFade* CCTransitionCrossFade::create(float t, CCScene* scene) {
    return ccCreateTransition<CCTransitionCrossFade>(t, scene);
}

void CCTransitionCrossFade::draw() {}

void CCTransitionCrossFade::onEnter() {
    CCTransitionScene::onEnter();
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    CCLayerColor* layer = CCLayerColor::create(ccColor4B{0, 0, 0, 0});
    CCRenderTexture* inTexture = captureScene(m_pInScene, size);
    CCRenderTexture* outTexture = inTexture ? captureScene(m_pOutScene, size) : nullptr;
    if (!outTexture) {
        // Without the images there is nothing to fade: hand over now rather than
        // leave touches off for good.
        finish();
        return;
    }
    inTexture->getSprite()->setBlendFunc(ccBlendFunc{GL_ONE, GL_ONE});
    outTexture->getSprite()->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
    layer->addChild(inTexture);
    layer->addChild(outTexture);
    inTexture->getSprite()->setOpacity(255);
    outTexture->getSprite()->setOpacity(255);
    outTexture->getSprite()->runAction(
        CCSequence::create(CCFadeTo::create(m_fDuration, 0), hideOutShowInAction(), finishAction(), nullptr));
    addChild(layer, kFadeLayerZ, kSceneFade);
}

void CCTransitionCrossFade::onExit() {
    // Cleaned up: a fade cut short keeps paused actions that hold this transition.
    removeChildByTag(kSceneFade, true);
    CCTransitionScene::onExit();
}

}  // namespace e2d

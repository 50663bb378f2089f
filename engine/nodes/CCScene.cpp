// CCScene: a node sized to the window.
#include "nodes/CCScene.h"

#include "director/CCDirector.h"

namespace e2d {

CCScene::CCScene() {
    m_bIgnoreAnchorPointForPosition = true;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

CCScene* CCScene::create() { return ccCreateInitialised<CCScene>(); }

bool CCScene::init() {
    CCDirector* pDirector = CCDirector::sharedDirector();
    if (!pDirector) return false;
    setContentSize(pDirector->getWinSize());
    return true;
}

}  // namespace e2d

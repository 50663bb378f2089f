// The touch shield of the paging table view.
#include "CShieldingLayer.h"

#include "director/CCDirector.h"
#include "input/CCTouch.h"
#include "input/CCTouchDispatcher.h"

namespace e2d {
namespace extension {

CShieldingLayer* CShieldingLayer::create() {
    CShieldingLayer* pLayer = new CShieldingLayer();
    // A failed init deletes the layer instead of autoreleasing it. init has already enabled touch,
    // so the call below repeats it.
    if (!pLayer->init()) {
        delete pLayer;
        return nullptr;
    }
    pLayer->setTouchEnabled(true);
    pLayer->autorelease();
    return pLayer;
}

bool CShieldingLayer::init() {
    if (!CCLayer::init()) return false;
    setTouchEnabled(true);
    return true;
}

void CShieldingLayer::registerWithTouchDispatcher() {
    // The final true makes the dispatcher swallow every touch this layer claims, so receivers of
    // lower priority never see it.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kShieldingLayerTouchPriority, true);
}

bool CShieldingLayer::ccTouchBegan(CCTouch* pTouch, CCEvent*) {
    if (pTouch == nullptr) return false;
    const CCPoint oPoint = convertTouchToNodeSpace(pTouch);
    const CCPoint& oOrigin = getPosition();
    const CCSize& oSize = getContentSize();
    return CCRect(oOrigin.x, oOrigin.y, oSize.width, oSize.height).containsPoint(oPoint);
}

// The move and end handlers stay empty: claiming the touch in ccTouchBegan is the whole job.
void CShieldingLayer::ccTouchMoved(CCTouch*, CCEvent*) {}

void CShieldingLayer::ccTouchEnded(CCTouch*, CCEvent*) {}

}  // namespace extension
}  // namespace e2d

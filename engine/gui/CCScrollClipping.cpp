// The scroll views' world rectangle and nested scissor clipping.
#include "gui/CCScrollClipping.h"

#include <algorithm>

#include "director/CCDirector.h"
#include "gl/CCGL.h"
#include "nodes/CCNode.h"
#include "platform/CCEGLView.h"

namespace e2d {
namespace extension {

namespace {

// Asks for the director only when one exists; with none, both clipping calls leave GL untouched.
CCEGLViewProtocol* glView() {
    return CCDirector::hasSharedDirector() ? CCDirector::sharedDirector()->getOpenGLView() : nullptr;
}

}  // namespace

// Example: the scale product along the parents is -2 on x, width 100, world origin.x 300. The
// origin moves to 300 + 100 * -2 = 100 and the width becomes 200, so the rectangle spans 100 to
// 300. Rotation in the chain is not taken into the product.
CCRect scrollViewWorldRect(CCNode* pView, const CCSize& viewSize) {
    CCPoint origin = pView->convertToWorldSpace(CCPoint(0, 0));
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    for (CCNode* p = pView; p; p = p->getParent()) {
        scaleX *= p->getScaleX();
        scaleY *= p->getScaleY();
    }
    if (scaleX < 0.0f) {
        origin.x += viewSize.width * scaleX;
        scaleX = -scaleX;
    }
    if (scaleY < 0.0f) {
        origin.y += viewSize.height * scaleY;
        scaleY = -scaleY;
    }
    return CCRect(origin.x, origin.y, viewSize.width * scaleX, viewSize.height * scaleY);
}

bool scrollClippingBegin(const CCRect& frame, CCRect& rParent) {
    CCEGLViewProtocol* view = glView();
    if (!view) return false;
    // Outermost clip: false is answered so scrollClippingEnd turns the test off again rather than
    // restoring a box.
    if (!view->isScissorEnabled()) {
        glEnable(GL_SCISSOR_TEST);
        view->setScissorInPoints(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
        return false;
    }
    rParent = view->getScissorRect();
    // Example: frame (0, 0, 100, 100) inside an enclosing box (50, 50, 100, 100) gives the box
    // (50, 50, 50, 50).
    if (frame.intersectsRect(rParent)) {
        const float x = std::max(frame.getMinX(), rParent.getMinX());
        const float y = std::max(frame.getMinY(), rParent.getMinY());
        const float xx = std::min(frame.getMaxX(), rParent.getMaxX());
        const float yy = std::min(frame.getMaxY(), rParent.getMaxY());
        view->setScissorInPoints(x, y, xx - x, yy - y);
    } else {
        // Apart from the enclosing view, nothing of this one shows.
        view->setScissorInPoints(rParent.getMinX(), rParent.getMinY(), 0, 0);
    }
    return true;
}

// The arguments are the pair scrollClippingBegin produced; calls must pair within one draw for the
// saved box to still be the enclosing one.
void scrollClippingEnd(bool bRestore, const CCRect& parent) {
    CCEGLViewProtocol* view = glView();
    if (bRestore && view) {
        view->setScissorInPoints(parent.origin.x, parent.origin.y, parent.size.width, parent.size.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

}  // namespace extension
}  // namespace e2d

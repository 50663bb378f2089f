// What the engine's scroll view and the framework's scroll widgets share: the view
// rectangle in world space and the scissor clipping nested inside an enclosing one.
#pragma once

#include "base/CCGeometry.h"

namespace e2d {

class CCNode;

namespace extension {

// The rectangle of a view of the size in world space, from the view's (0, 0), with
// the scale products of the view and its ancestors; a negative product (a flip) moves
// the origin to the other corner and is made positive, so the size is never negative.
CCRect scrollViewWorldRect(CCNode* pView, const CCSize& viewSize);

// Limits drawing to the frame. Inside an enclosing scissor the box becomes the
// intersection of both (an empty box when they do not overlap), the enclosing box is
// kept in rParent and true answered; otherwise the test is turned on with the frame.
// Nothing (false) without a GL view.
bool scrollClippingBegin(const CCRect& frame, CCRect& rParent);
// Puts the enclosing box back when bRestore, else turns the scissor test off.
void scrollClippingEnd(bool bRestore, const CCRect& parent);

}  // namespace extension
}  // namespace e2d

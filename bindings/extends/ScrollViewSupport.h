// What the framework's scroll widgets share with one another: the view rectangle
// in world space, the scissor clipping nested inside an enclosing one, and the
// proportional scroll bar made of two nine-slice sprites.
#pragma once

#include "base/CCGeometry.h"

namespace e2d {

class CCNode;

namespace extension {

class CCScale9Sprite;

// The rectangle of a view of the size in world space, from the view's (0, 0), with
// the scale products of the view and its ancestors; a negative product moves the
// origin and is made positive, so the size is never negative.
CCRect scrollViewWorldRect(CCNode* pView, const CCSize& viewSize);

// The scissor clipping of one visit: begin() limits drawing to the frame, within an
// enclosing scissor when one is on (an empty box when they do not overlap); end()
// puts the enclosing box back, or turns the test off when there was none.
class CScrollClipping {
public:
    void begin(const CCRect& frame);
    void end();

private:
    CCRect m_tParentRect;
    bool m_bRestore = false;
};

// The framework's drag and fling rules, the same for its scroll and table views.
struct CScrollFeel {
    // A finger's vertical movement: 0.2 of it while the container stands beyond
    // either end of the content (y above 0 or below view height - content height),
    // 1.05 of it inside.
    static float dampedY(float fMoveY, float fContainerY, float fViewHeight, float fContentHeight);
    // A fling's next y: the clamped y, unless the step crossed an end (0 from below, or
    // the top offset from above), where it stops on that end.
    static float stopAtEnd(float fOldY, float fNewY, float fClampedY, float fTop);
    // The fling's speed decays to this share every frame.
    static constexpr float kDecay = 0.985f;
};

// The rule of the bars' size: a bar is shown only while the content is taller than
// the view, and is then the view's share of the content high.
struct CScrollBarLayout {
    // Lays the bar out: visibility, anchor (1, 0), preferred height and its first place;
    // the background is hidden, then shown beside it when the bar shows. False when
    // the bar is hidden.
    static bool layout(CCScale9Sprite* pBar, CCScale9Sprite* pBackground, const CCSize& viewSize, float fContentHeight,
                       float fScrollOffset);
    // Removes both with cleanup when present.
    static void remove(CCScale9Sprite* pBar, CCScale9Sprite* pBackground);
};

}  // namespace extension
}  // namespace e2d

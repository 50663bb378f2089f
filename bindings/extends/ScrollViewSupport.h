// What the framework's scroll widgets share with one another: the drag and fling
// rules and the proportional scroll bar made of two nine-slice sprites, held while set. (The view
// rectangle and the nested clipping they share with the engine's scroll view are in
// gui/CCScrollClipping.h.)
#pragma once

#include "base/CCGeometry.h"

namespace e2d {
namespace extension {

class CCScale9Sprite;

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
};

// A scroll widget's bar and its background, retained while set: a script may take
// them out of the tree (or clear the container holding them) while the widget still
// lays them out.
class CScrollBars {
public:
    CScrollBars() = default;
    ~CScrollBars() { forget(); }
    CScrollBars(const CScrollBars&) = delete;
    CScrollBars& operator=(const CScrollBars&) = delete;

    // The new pair replaces the old one, which leaves its parent (with cleanup). A bar
    // given again survives its own removal; a background without bar (or the bar
    // itself again) is not kept.
    void set(CCScale9Sprite* pBar, CCScale9Sprite* pBackground);
    // Lets go of both without taking them out of their parent.
    void forget();
    CCScale9Sprite* bar() const { return m_pBar; }
    CCScale9Sprite* background() const { return m_pBackground; }

private:
    CCScale9Sprite* m_pBar = nullptr;         // retained
    CCScale9Sprite* m_pBackground = nullptr;  // retained
};

}  // namespace extension
}  // namespace e2d

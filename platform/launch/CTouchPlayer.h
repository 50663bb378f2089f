// CTouchPlayer: the control surface's fingers on the GL view. Coordinates are pixels
// of the frame the command line asked for (from the top left), whatever the size the
// surface took: a window scaled down to fit the screen takes the same commands as the
// headless frame. A drag moves its finger once a frame over the frames of its length;
// the commands that come meanwhile wait for its end.
#pragma once

#include <map>

class CTouchPlayer {
public:
    // The frame the coordinates are in (its sides above 0).
    void SetFrame(int nWidth, int nHeight);

    // A finger down and up at the point.
    bool Tap(float x, float y);
    // A finger down at the start, moved in steps over the frames of nMillis
    // milliseconds (one step at least), lifted at the end.
    bool Drag(float x1, float y1, float x2, float y2, int nMillis);
    // The finger nFinger (the command's number, any int) down, moved or up. False, with
    // the reason, for a finger down twice or moved or lifted without being down.
    enum Phase { kDown, kMove, kUp };
    bool Touch(Phase ePhase, float x, float y, int nFinger, const char*& pszWhy);

    // One frame of the drag under way; false when none is (any more).
    bool Step();
    bool IsDragging() const { return m_drag.nSteps > 0; }

private:
    // The frame's point in the surface's pixels.
    void ToSurface(float& x, float& y) const;

    struct Stroke {
        int nTouch = -1;  // the view's touch id
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        int nSteps = 0;  // 0: no drag under way
        int nStep = 0;
    };

    int m_nFrameWidth = 0;
    int m_nFrameHeight = 0;
    Stroke m_drag;
    std::map<int, int> m_fingers;  // the command's finger -> the view's touch id
};

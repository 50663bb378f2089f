// Test helpers for the scroll and table views: fingers placed in design points and
// handed straight to a view (the GL view tracks one finger, a pinch needs two), a
// delegate that records what it hears, and frames stepped at the display period.
#pragma once

#include <string>
#include <vector>

#include "GuiFixtures.h"
#include "gui/CCScrollView.h"
#include "director/CCDirector.h"
#include "platform/CCEGLView.h"

namespace rztest {

class ScrollRecorder : public e2d::extension::CCScrollViewDelegate {
public:
    void scrollViewDidScroll(e2d::extension::CCScrollView*) override { events.push_back("scroll"); }
    void scrollViewDidZoom(e2d::extension::CCScrollView*) override { events.push_back("zoom"); }
    int Count(const std::string& what) const {
        int n = 0;
        for (const std::string& e : events) n += e == what;
        return n;
    }
    std::vector<std::string> events;
};

class ScrollTest : public GuiTest {
protected:
    void TearDown() override {
        for (e2d::CCTouch* touch : m_touches) touch->release();
        m_touches.clear();
        GuiTest::TearDown();
    }

    // A finger at a design point (a touch keeps design points with y down).
    e2d::CCTouch* Finger(float x, float y) {
        e2d::CCTouch* touch = new e2d::CCTouch();
        m_touches.push_back(touch);
        Place(touch, x, y);
        return touch;
    }
    static void Place(e2d::CCTouch* touch, float x, float y) {
        const float height = e2d::CCDirector::sharedDirector()->getWinSize().height;
        touch->setTouchInfo(touch->getID(), x, height - y);
    }
    // Points that went through the projection and back: equal within this.
    static constexpr float kNear = 0.05f;
    // Frames at the display period until the condition holds; false after the limit.
    template <class Cond>
    bool StepUntil(Cond cond, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (cond()) return true;
            m_pClock->step();
        }
        return cond();
    }

    std::vector<e2d::CCTouch*> m_touches;  // owned
};

}  // namespace rztest

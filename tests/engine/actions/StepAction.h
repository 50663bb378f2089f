// A test action with a duration that records its calls as "<tag>:<call>" and can
// run a callback inside its step and its stop.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "actions/CCAction.h"

namespace e2dtest {

class StepAction : public e2d::CCFiniteTimeAction {
public:
    // Autoreleased; done once its steps add up to the duration.
    static StepAction* create(std::vector<std::string>* pLog, int tag, float duration) {
        StepAction* p = new StepAction();
        p->m_pLog = pLog;
        p->setTag(tag);
        p->setDuration(duration);
        p->autorelease();
        return p;
    }
    void startWithTarget(e2d::CCNode* pTarget) override {
        CCFiniteTimeAction::startWithTarget(pTarget);
        m_fElapsed = 0;
        note("start");
    }
    void step(float dt) override {
        m_fElapsed += dt;
        note("step");
        if (m_onStep) m_onStep();
    }
    bool isDone() override { return m_fElapsed >= m_fDuration; }
    void stop() override {
        note("stop");
        if (m_onStop) m_onStop();
        CCFiniteTimeAction::stop();
    }

    std::function<void()> m_onStep;
    std::function<void()> m_onStop;
    float m_fElapsed = 0;

private:
    void note(const char* what) { m_pLog->push_back(std::to_string(getTag()) + ":" + what); }
    std::vector<std::string>* m_pLog = nullptr;
};

}  // namespace e2dtest

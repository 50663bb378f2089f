// Test helpers for scene transitions: every kind by name, scenes that record the
// events the director and the transition send them, and a director on the 64 × 64
// offscreen view stepped with a fixed time step.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "../effects/EffectsFixtures.h"
#include "actions/CCActionManager.h"
#include "input/CCTouchDispatcher.h"
#include "nodes/CCCamera.h"
#include "transitions/CCTransition.h"

namespace rztest {

// A scene counting the events it is sent.
class RecordingScene : public e2d::CCScene {
public:
    // A full-window scene of one colour; autoreleased.
    static RecordingScene* create(const e2d::ccColor4B& colour) {
        RecordingScene* scene = new RecordingScene();
        scene->init();
        scene->addChild(e2d::CCLayerColor::create(colour));
        scene->autorelease();
        return scene;
    }
    void onEnter() override { ++entered, e2d::CCScene::onEnter(); }
    void onEnterTransitionDidFinish() override { ++arrived, e2d::CCScene::onEnterTransitionDidFinish(); }
    void onExitTransitionDidStart() override { ++leaving, e2d::CCScene::onExitTransitionDidStart(); }
    void onExit() override { ++exited, e2d::CCScene::onExit(); }
    void cleanup() override { ++cleaned, e2d::CCScene::cleanup(); }

    int entered = 0, arrived = 0, leaving = 0, exited = 0, cleaned = 0;
};

// One transition class: its name and a maker with the kind's usual arguments.
struct TransitionKind {
    const char* name;
    std::function<e2d::CCTransitionScene*(float, e2d::CCScene*)> make;
};

// Every transition class of the engine (defined in test_CCTransitionScene.cpp).
const std::vector<TransitionKind>& AllTransitionKinds();

class TransitionTest : public EffectsGLTest {
protected:
    static constexpr double kStep = 1.0 / 40;
    static constexpr float kDuration = 0.5f;
    static const e2d::ccColor4B kRed, kBlue;

    // Runs the scene as the first one and draws a frame.
    void RunFirst(e2d::CCScene* scene) {
        m_pDirector->runWithScene(scene);
        m_pClock->advance(kStep);
    }
    // Makes the scene the running one (the first, or in place of the running one) and
    // draws a frame.
    void Show(e2d::CCScene* scene) {
        if (!m_pDirector->getRunningScene()) return RunFirst(scene);
        m_pDirector->replaceScene(scene);
        m_pClock->advance(kStep);
    }
    // Steps frames of kStep until the scene runs (or the limit passes); the
    // number of frames stepped, or -1.
    int StepUntilRunning(e2d::CCScene* scene, int limit = 200) {
        for (int frames = 1; frames <= limit; ++frames) {
            m_pClock->advance(kStep);
            if (m_pDirector->getRunningScene() == scene) return frames;
        }
        return -1;
    }
    // Steps frames of kStep until the transition's actions have run for t seconds.
    void StepTo(double t) {
        while (m_dElapsed + 1e-6 < t) {
            m_pClock->advance(kStep);
            m_dElapsed += kStep;
        }
    }
    // Hands the transition to the director and draws the frame that enters it.
    // The actions' time starts one frame later: their first step only starts it.
    void Enter(e2d::CCTransitionScene* transition) {
        m_pDirector->replaceScene(transition);
        m_pClock->advance(kStep);
        m_dElapsed = -kStep;
    }
    bool TouchesOn() { return m_pDirector->getTouchDispatcher()->isDispatchEvents(); }
    unsigned int Actions(e2d::CCNode* node) {
        return m_pDirector->getActionManager()->numberOfRunningActionsInTarget(node);
    }
    // The RGBA pixel at (x, y) of the last frame, as 0xRRGGBBAA.
    static unsigned int Pixel(const std::vector<unsigned char>& frame, int x, int y) {
        const size_t i = (size_t(y) * kWidth + x) * 4;
        return unsigned(frame[i]) << 24 | unsigned(frame[i + 1]) << 16 | unsigned(frame[i + 2]) << 8 | 0xFF;
    }

    double m_dElapsed = 0;
};

inline const e2d::ccColor4B TransitionTest::kRed{255, 0, 0, 255};
inline const e2d::ccColor4B TransitionTest::kBlue{0, 0, 255, 255};

}  // namespace rztest

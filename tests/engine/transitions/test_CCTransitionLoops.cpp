// Transitions and the director refuse what would make the drawing loop: a
// transition whose in or out scene draws it, a scene that draws a transition
// showing it, and a scene that draws itself.
#include <algorithm>

#include "EngineLogCapture.h"
#include "TransitionFixtures.h"
#include "base/CCArray.h"
#include "transitions/CCTransitionFade.h"

using namespace e2d;

namespace rztest {

namespace {

// A transition that enters and leaves as a plain scene: it can wait, not yet
// initialised, in a running scene.
class WaitingTransition : public CCTransitionScene {
public:
    void onEnter() override { CCScene::onEnter(); }
    void onExit() override { CCScene::onExit(); }
    void cleanup() override { CCScene::cleanup(); }
};

TEST_F(TransitionTest, NoTransitionDrawsItself) {
    // Made but not initialised yet, held (hidden) by the scene that runs next.
    CCTransitionScene* early = new WaitingTransition();
    early->autorelease();
    early->setVisible(false);
    CCScene* running = RecordingScene::create(kRed);
    running->addChild(early);
    RunFirst(running);
    CCScene* in = RecordingScene::create(kBlue);
    CCTransitionScene* transition = CCTransitionFade::create(kDuration, in);
    ASSERT_NE(nullptr, transition);
    {
        StdoutCapture capture;
        // Its out scene would be the running scene, which draws it.
        EXPECT_FALSE(early->initWithDuration(kDuration, RecordingScene::create(kBlue)));
        EXPECT_EQ(nullptr, early->getInScene());
        // Given itself, or a scene that holds it, as its in scene.
        CCTransitionScene* bare = new CCTransitionScene();
        bare->autorelease();
        EXPECT_FALSE(bare->initWithDuration(kDuration, bare));
        CCScene* holding = RecordingScene::create(kBlue);
        CCNode* holder = CCNode::create();
        holding->addChild(holder);
        holder->addChild(bare);
        EXPECT_FALSE(bare->initWithDuration(kDuration, holding));
        EXPECT_EQ(nullptr, bare->getInScene());
        // A made transition's scenes cannot hold it, at any depth.
        CCNode* inner = CCNode::create();
        in->addChild(inner);
        inner->addChild(transition);
        running->addChild(transition);
        EXPECT_EQ(nullptr, transition->getParent());
        EXPECT_EQ(in, transition->getInScene());
        EXPECT_EQ(running, transition->getOutScene());
        const std::vector<std::string> lines = capture.TakeLines();
        EXPECT_EQ(5u, lines.size());
        EXPECT_EQ(3, std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
                      return line.find("draws the transition itself") != std::string::npos;
                  }));
    }
    {
        // A scene whose children were made to lead back to it is not run.
        CCScene* looped = RecordingScene::create(kBlue);
        looped->addChild(CCNode::create());
        looped->getChildren()->addObject(looped);
        StdoutCapture capture;
        m_pDirector->replaceScene(looped);
        m_pDirector->pushScene(looped);
        EXPECT_EQ(2u, capture.TakeLines().size());
        looped->getChildren()->removeObject(looped);
    }
    m_pClock->advance(kStep);
    EXPECT_EQ(running, m_pDirector->getRunningScene());
}

}  // namespace

}  // namespace rztest

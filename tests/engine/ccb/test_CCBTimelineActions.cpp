// The scene-file timeline actions on their own (creators, copies, the instant ease)
// on plain nodes.
#include <gtest/gtest.h>

#include "EngineLogCapture.h"
#include "actions/CCActionMove.h"
#include "ccb/CCBTimelineActions.h"
#include "nodes/SceneTestEnv.h"
#include "sprites/CCSpriteFrame.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

class CCBTimelineActions : public e2dtest::SceneTest {};

}  // namespace

// The creators return nullptr for a null sprite frame, for a null or empty sound file and for a
// null inner action. The capture takes up what the null ease creation prints, and Take() only
// empties it without checking it.
TEST_F(CCBTimelineActions, CreatorsRefuseWhatTheyCannotRun) {
    EXPECT_EQ(nullptr, CCBSetSpriteFrame::create(nullptr));
    EXPECT_EQ(nullptr, CCBSoundEffect::create(nullptr, 1, 0, 1));
    EXPECT_EQ(nullptr, CCBSoundEffect::create("", 1, 0, 1));
    rztest::StdoutCapture out;
    EXPECT_EQ(nullptr, CCBEaseInstant::create(nullptr));
    out.Take();
}

// Each copy() result is released here, while the created originals are left to the pool.
TEST_F(CCBTimelineActions, CopiesKeepTheirValues) {
    CCSpriteFrame* frame = new CCSpriteFrame();
    frame->autorelease();
    CCBSetSpriteFrame* set = static_cast<CCBSetSpriteFrame*>(CCBSetSpriteFrame::create(frame)->copy());
    EXPECT_EQ(frame, set->getSpriteFrame());
    set->release();

    CCBSoundEffect* sound = static_cast<CCBSoundEffect*>(CCBSoundEffect::create("s.wav", 1.5f, -0.5f, 0.25f)->copy());
    EXPECT_EQ("s.wav", sound->getSoundFile());
    EXPECT_FLOAT_EQ(1.5f, sound->getPitch());
    EXPECT_FLOAT_EQ(-0.5f, sound->getPan());
    EXPECT_FLOAT_EQ(0.25f, sound->getGain());
    sound->release();

    CCBRotateToBase* rotations[] = {CCBRotateTo::create(2, 30), CCBRotateXTo::create(2, 30),
                                    CCBRotateYTo::create(2, 30)};
    for (CCBRotateToBase* r : rotations) {
        CCBRotateToBase* copy = static_cast<CCBRotateToBase*>(r->copy());
        // typeid compares dynamic types, so each rotation's copy must keep its own subclass and
        // not fall back to the base.
        EXPECT_EQ(typeid(*r), typeid(*copy));
        EXPECT_FLOAT_EQ(2, copy->getDuration());
        EXPECT_FLOAT_EQ(30, copy->getDestinationAngle());
        copy->release();
    }
}

// From an X rotation of -30 to 330, the whole 360 is covered, so halfway gives -30 + 180 = 150.
// From a Y rotation of 400 to 0, the difference is -400, so halfway gives 400 - 200 = 200, with no
// wrap to a shorter turn.
TEST_F(CCBTimelineActions, RotationsTakeTheWholeDifferenceFromThePresentAngle) {
    CCNode* node = CCNode::create();
    node->setRotationX(-30);
    node->setRotationY(400);
    struct Case {
        CCBRotateToBase* action;
        // A pointer to the node's getter for the rotated axis, called on the node through ->*
        // below.
        float (CCNode::*angle)();
        float expectedHalf;
    } cases[] = {{CCBRotateXTo::create(1, 330), &CCNode::getRotationX, 150},
                 {CCBRotateYTo::create(1, 0), &CCNode::getRotationY, 200}};
    for (const Case& c : cases) {
        c.action->startWithTarget(node);
        c.action->update(0.5f);
        EXPECT_FLOAT_EQ(c.expectedHalf, (node->*c.angle)());
    }
}

// A time below zero keeps the start x of 0, and any time from 0 on gives the move's end x of 100.
// The copy keeps the inner move's duration of 1.
TEST_F(CCBTimelineActions, InstantEaseHoldsTheEndFromTheFirstFrame) {
    CCNode* node = CCNode::create();
    CCBEaseInstant* ease = CCBEaseInstant::create(CCMoveTo::create(1, CCPoint(100, 0)));
    ease->startWithTarget(node);
    struct Case {
        float t, x;
    } cases[] = {{-0.5f, 0}, {0, 100}, {0.25f, 100}, {1, 100}};
    for (const Case& c : cases) {
        ease->update(c.t);
        EXPECT_FLOAT_EQ(c.x, node->getPosition().x) << c.t;
    }
    CCBEaseInstant* copy = static_cast<CCBEaseInstant*>(ease->copy());
    EXPECT_FLOAT_EQ(1, copy->getDuration());
    copy->release();
}

// The log line names the node by its tag, so the tag 12 set here must appear in it; no exception
// or assertion is expected, only the line.
TEST_F(CCBTimelineActions, SpriteFrameOnANodeThatIsNoSpriteIsLogged) {
    CCSpriteFrame* frame = new CCSpriteFrame();
    frame->autorelease();
    CCBSetSpriteFrame* set = CCBSetSpriteFrame::create(frame);
    CCNode* node = CCNode::create();
    node->setTag(12);
    rztest::StdoutCapture out;
    set->startWithTarget(node);
    set->update(1);
    EXPECT_NE(std::string::npos, out.Take().find("CCBSetSpriteFrame: the node (tag 12) is not a sprite"));
}

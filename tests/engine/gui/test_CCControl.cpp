// The control base: the order in which one send reaches native targets and Lua
// handlers, the removal rules, the state switches and the touch hit test.
#include <functional>

#include "GuiFixtures.h"
#include "input/CCTouchDispatcher.h"
#include "input/CCTouchHandler.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

typedef std::vector<std::string> Events;
using rztest::ActionRecorder;

class ControlTest : public rztest::GuiTest {};

TEST_F(ControlTest, DispatchOrderAndRemoval) {
    // Each case fills a fresh control, given two recorders that write to the same list.
    typedef std::function<void(CCControl*, ActionRecorder*, ActionRecorder*)> Setup;
    const SEL_CCControlHandler a = cccontrol_selector(ActionRecorder::first);
    const SEL_CCControlHandler b = cccontrol_selector(ActionRecorder::second);
    struct Case {
        const char* what;
        Setup setup;
        CCControlEvent send;
        Events expected;
    } cases[] = {
        {"nothing for 0",
         [&](CCControl* c, ActionRecorder* x, ActionRecorder*) {
             // 0x1FF covers bits 0 to 8, yet a send of 0 has no bits, so nothing runs.
             c->addTargetWithActionForControlEvents(x, a, 0x1FF);
             c->addHandleOfControlEvent(5, CCControlEventTouchDown);
         },
         0,
         {}},
        {"bits above 8 ignored",
         [&](CCControl* c, ActionRecorder* x, ActionRecorder*) {
             // The send 0xFFFFFE00 has bits 0 to 8 clear. The handler under 512 sits on bit 9, so
             // the bits above 8 reach nobody.
             c->addTargetWithActionForControlEvents(x, a, 0xFFFFFFFF);
             c->addHandleOfControlEvent(5, 512);
         },
         0xFFFFFE00u,
         {}},
        {"same pair twice runs twice",
         [&](CCControl* c, ActionRecorder* x, ActionRecorder*) {
             c->addTargetWithActionForControlEvents(x, a, CCControlEventValueChanged);
             // Registrations are not deduplicated, so the pair runs once for each add.
             c->addTargetWithActionForControlEvents(x, a, CCControlEventValueChanged);
         },
         CCControlEventValueChanged,
         {"a 256", "a 256"}},
        {"96: per bit, natives in order then Lua",
         [&](CCControl* c, ActionRecorder* x, ActionRecorder* y) {
             c->addHandleOfControlEvent(8, CCControlEventTouchUpOutside);
             c->addHandleOfControlEvent(7, CCControlEventTouchUpInside);
             c->addTargetWithActionForControlEvents(y, b, 96);
             // 96 is 32 | 64. The bits are handled in ascending order. Within each bit, native
             // targets run in the order they were added (y before x), and then the Lua handler for
             // that bit runs.
             c->addTargetWithActionForControlEvents(x, a, 96);
         },
         96,
         {"b 32", "a 32", "lua 7 32", "b 64", "a 64", "lua 8 64"}},
        {"a handler under a mask is not one of its bits",
         [&](CCControl* c, ActionRecorder*, ActionRecorder*) { c->addHandleOfControlEvent(9, 96); },
         96,
         {}},
        {"second Lua handler replaces the first",
         [&](CCControl* c, ActionRecorder*, ActionRecorder*) {
             // Lua handlers are kept one per event, so handler 4 overwrites handler 3.
             c->addHandleOfControlEvent(3, CCControlEventTouchDown);
             c->addHandleOfControlEvent(4, CCControlEventTouchDown);
         },
         CCControlEventTouchDown,
         {"lua 4 1"}},
        {"handler -1 and removed handler call nothing",
         [&](CCControl* c, ActionRecorder*, ActionRecorder*) {
             c->addHandleOfControlEvent(-1, CCControlEventTouchDown);
             c->addHandleOfControlEvent(6, CCControlEventTouchCancel);
             // After removal, TouchCancel has no handler. Handler -1 under TouchDown is not called
             // either.
             c->removeHandleOfControlEvent(CCControlEventTouchCancel);
         },
         CCControlEventTouchDown | CCControlEventTouchCancel,
         {}},
        {"null target and action empty only the given bits",
         [&](CCControl* c, ActionRecorder* x, ActionRecorder* y) {
             c->addTargetWithActionForControlEvents(x, a, 96);
             c->addTargetWithActionForControlEvents(y, b, 96);
             // With both target and action null, every entry at bit 32 is cleared, while bit 64
             // keeps both of its actions.
             c->removeTargetWithActionForControlEvents(nullptr, nullptr, CCControlEventTouchUpInside);
         },
         96,
         {"a 64", "b 64"}},
        {"target only removes every action of it",
         [&](CCControl* c, ActionRecorder* x, ActionRecorder* y) {
             c->addTargetWithActionForControlEvents(x, a, 96);
             c->addTargetWithActionForControlEvents(x, b, 96);
             c->addTargetWithActionForControlEvents(y, b, 96);
             // Only x's actions at bit 64 go. Bit 32 still runs x's a and b and y's b, and bit 64
             // runs only y's b.
             c->removeTargetWithActionForControlEvents(x, nullptr, CCControlEventTouchUpOutside);
         },
         96,
         {"a 32", "b 32", "b 32", "b 64"}},
        {"action only removes it from every target, others keep order",
         [&](CCControl* c, ActionRecorder* x, ActionRecorder* y) {
             c->addTargetWithActionForControlEvents(x, b, CCControlEventTouchDown);
             c->addTargetWithActionForControlEvents(x, a, CCControlEventTouchDown);
             c->addTargetWithActionForControlEvents(y, b, CCControlEventTouchDown);
             c->addTargetWithActionForControlEvents(y, a, CCControlEventTouchDown);
             // Action b is dropped from both x and y, and the two a actions that remain keep their
             // order.
             c->removeTargetWithActionForControlEvents(nullptr, b, CCControlEventTouchDown);
         },
         CCControlEventTouchDown,
         {"a 1", "a 1"}},
    };
    for (const Case& c : cases) {
        m_pEngine->events.clear();
        // Native actions write into the engine's own list, so native and Lua calls interleave in
        // one log.
        ActionRecorder x(&m_pEngine->events), y(&m_pEngine->events);
        // A fresh control for each case, so no registration carries over from the case before.
        CCControl* control = CCControl::create();
        ASSERT_NE(nullptr, control);
        c.setup(control, &x, &y);
        control->sendActionsForControlEvents(c.send);
        EXPECT_EQ(c.expected, m_pEngine->events) << c.what;
    }
}

TEST_F(ControlTest, MadeWithoutScriptEngineNeverCallsLua) {
    // With no engine set, the control is made without a script engine.
    CCScriptEngineManager::sharedManager()->setScriptEngine(nullptr);
    CCControl* control = CCControl::create();
    // The engine arrives after the control was made.
    m_pControlEngine = new rztest::ControlScriptEngine();
    CCScriptEngineManager::sharedManager()->setScriptEngine(m_pControlEngine);
    m_pEngine = m_pControlEngine;
    control->addHandleOfControlEvent(3, CCControlEventTouchDown);
    control->sendActionsForControlEvents(CCControlEventTouchDown);
    // Even though an engine is installed now, the control made earlier records nothing.
    EXPECT_TRUE(m_pEngine->events.empty());
    // One made now does.
    CCControl* scripted = CCControl::create();
    scripted->addHandleOfControlEvent(3, CCControlEventTouchDown);
    scripted->sendActionsForControlEvents(CCControlEventTouchDown);
    // A control made after the engine arrived hands the event to handler 3.
    EXPECT_EQ(Events{"lua 3 1"}, m_pEngine->events);
}

TEST_F(ControlTest, StateFollowsEnabledOnly) {
    CCControl* control = CCControl::create();
    EXPECT_EQ(CCControlStateNormal, control->getState());
    EXPECT_TRUE(control->isEnabled());
    // A new control has touch priority 1 and touches off.
    EXPECT_EQ(1, control->getTouchPriority());
    EXPECT_FALSE(control->isTouchEnabled());
    control->setHighlighted(true);
    control->setSelected(true);
    // Neither highlighted nor selected changes the state getState reports.
    EXPECT_EQ(CCControlStateNormal, control->getState());
    control->setEnabled(false);
    EXPECT_EQ(CCControlStateDisabled, control->getState());
    control->setEnabled(true);
    EXPECT_EQ(CCControlStateNormal, control->getState());
    // Enabling again brings the state back to normal, and the highlighted flag is kept.
    EXPECT_TRUE(control->isHighlighted());
}

TEST_F(ControlTest, TouchesClaimedAtItsPriorityAndTestedAgainstItsBox) {
    CCNode* parent = CCNode::create();
    parent->setPosition(CCPoint(10, 10));
    CCControl* control = CCControl::create();
    control->ignoreAnchorPointForPosition(false);
    control->setContentSize(CCSize(20, 10));
    control->setAnchorPoint(CCPoint(0, 0));
    control->setPosition(CCPoint(5, 5));
    control->setTouchEnabled(true);
    parent->addChild(control);
    // With the parent at (10,10) and the control anchored at (5,5), the box in the world runs from
    // x 15 to 35 and from y 15 to 25.
    Run({parent});
    // Touch points map to whole GL points exactly.
    m_pDirector->setProjection(kCCDirectorProjection2D);
    CCTouchHandler* handler = m_pDirector->getTouchDispatcher()->findHandler(control);
    ASSERT_NE(nullptr, handler);
    EXPECT_EQ(1, handler->getPriority());

    struct Case {
        float x, y;
        bool inside;
    } cases[] = {{15, 15, true}, {35, 25, true}, {25, 20, true}, {14, 15, false}, {36, 20, false}, {20, 26, false}};
    for (const Case& c : cases) {
        CCTouch touch;
        // Touches keep y pointing down, so the test y is flipped against the window height.
        touch.setTouchInfo(0, c.x, float(kHeight) - c.y);
        EXPECT_EQ(c.inside, control->isTouchInside(&touch)) << c.x << "," << c.y;
    }
    CCTouch touch;
    touch.setTouchInfo(0, 25, float(kHeight) - 20);
    CCPoint local = control->getTouchLocation(&touch);
    EXPECT_FLOAT_EQ(10, local.x);
    // The point (25,20), less the box origin (15,15), gives a local point of (10,5).
    EXPECT_FLOAT_EQ(5, local.y);
    EXPECT_TRUE(control->hasVisibleParents());
    parent->setVisible(false);
    // Hiding the parent alone is enough to make hasVisibleParents false.
    EXPECT_FALSE(control->hasVisibleParents());
}

}  // namespace

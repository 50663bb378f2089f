// The property tween: the values and key its target receives, reverse and copy,
// a run through the action manager, and a target that takes no tweens.
#include <functional>
#include <string>
#include <vector>

#include "../nodes/SceneTestEnv.h"
#include "actions/CCActionTween.h"
#include "actions/ccActionCopy.h"

using namespace e2d;

namespace {

// Records each tweened value with its key.
class TweenNode : public CCNode, public CCActionTweenDelegate {
public:
    // Initialises, then autoreleases, as the engine's create functions do.
    static TweenNode* create() {
        TweenNode* p = new TweenNode();
        p->init();
        p->autorelease();
        return p;
    }
    // Each call appends one key and value in call order; the key is copied into a string, so the
    // pointer need not outlive the call.
    void updateTweenAction(float value, const char* key) override {
        m_keys.push_back(key);
        m_values.push_back(value);
    }
    std::vector<std::string> m_keys;
    std::vector<float> m_values;
};

class ActionTweenTest : public e2dtest::SceneTest {};

TEST_F(ActionTweenTest, ValuesForProgress) {
    struct Case {
        const char* what;
        std::function<CCActionInterval*()> make;
        std::vector<float> times;
        const char* key;
        std::vector<float> values;
    };
    // Values come from progress, not time: the 2-second tween at 0.25 gives 10 + 0.25 × (0 - 10) =
    // 7.5. The reversed tween runs 10 to 0, so 0.3 gives 7. A null key arrives as an empty string.
    const Case cases[] = {
        {"zoom halfway and exactly at the end",
         [] { return CCActionTween::create(1, "zoomScale", 1, 2); },
         {0, 0.5f, 1},
         "zoomScale",
         {1, 1.5f, 2}},
        {"end value exact for awkward floats",
         [] { return CCActionTween::create(1, "w", 0.1f, 0.7f); },
         {1},
         "w",
         {0.7f}},
        {"downwards", [] { return CCActionTween::create(2, "alpha", 10, 0); }, {0.25f}, "alpha", {7.5f}},
        {"reverse runs back with the same key",
         [] { return CCActionTween::create(1, "k", 0, 10)->reverse(); },
         {0, 0.3f, 1},
         "k",
         {10, 7, 0}},
        {"copy keeps key, from and to",
         [] { return ccAutoreleasedCopy(CCActionTween::create(1, "copied", 4, 8)); },
         {0.5f},
         "copied",
         {6}},
        {"null key taken as empty", [] { return CCActionTween::create(1, nullptr, 0, 1); }, {1}, "", {1}},
    };
    for (const Case& c : cases) {
        TweenNode* node = TweenNode::create();
        CCActionInterval* action = c.make();
        ASSERT_NE(nullptr, action) << c.what;
        action->startWithTarget(node);
        for (float t : c.times) action->update(t);
        // One recorded value per update; the assert stops the case before indexing past the end.
        ASSERT_EQ(c.values.size(), node->m_values.size()) << c.what;
        for (size_t i = 0; i < c.values.size(); ++i) {
            // The end value is handed exactly, not as from plus a rounded delta.
            if (c.times[i] == 1) EXPECT_EQ(c.values[i], node->m_values[i]) << c.what << " #" << i;
            else EXPECT_FLOAT_EQ(c.values[i], node->m_values[i]) << c.what << " #" << i;
            EXPECT_EQ(c.key, node->m_keys[i]) << c.what << " #" << i;
        }
    }
}

// Reverse swaps from and to but keeps the 3-second duration; the copy also keeps the tag.
TEST_F(ActionTweenTest, ReverseAndCopyKeepDurationAndTag) {
    CCActionTween* tween = CCActionTween::create(3, "k", 1, 5);
    tween->setTag(7);
    CCActionTween* reversed = static_cast<CCActionTween*>(tween->reverse());
    EXPECT_FLOAT_EQ(3, reversed->getDuration());
    EXPECT_EQ(5, reversed->getFrom());
    EXPECT_EQ(1, reversed->getTo());
    CCActionTween* copy = ccAutoreleasedCopy(tween);
    EXPECT_EQ(7, copy->getTag());
    EXPECT_FLOAT_EQ(3, copy->getDuration());
    EXPECT_EQ("k", copy->getKey());
    EXPECT_EQ(1, copy->getFrom());
    EXPECT_EQ(5, copy->getTo());
}

// Up to twelve 0.25-second steps, three times the duration, stopping once the action is gone; the
// last value handed must be exactly 2.
TEST_F(ActionTweenTest, RunsToTheEndThroughTheScheduler) {
    TweenNode* node = TweenNode::create();
    node->onEnter();
    node->runAction(CCActionTween::create(1, "zoomScale", 1, 2));
    for (int i = 0; i < 12 && node->numberOfRunningActions() > 0; ++i) stepScheduler(0.25f);
    EXPECT_EQ(0u, node->numberOfRunningActions());
    ASSERT_FALSE(node->m_values.empty());
    EXPECT_EQ(2.0f, node->m_values.back());
    node->onExit();
}

// A plain node is not a tween delegate, so even the "zoomScale" key leaves its scale at 1.
TEST_F(ActionTweenTest, TargetWithoutTweensIsLeftAlone) {
    CCNode* node = CCNode::create();
    CCActionTween* tween = CCActionTween::create(1, "zoomScale", 1, 2);
    tween->startWithTarget(node);
    tween->update(0.5f);
    tween->update(1);
    EXPECT_EQ(1.0f, node->getScaleX());
}

}  // namespace

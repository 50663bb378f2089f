// The eases: the progress each hands its inner action, their reverse pairings,
// periods and rates, copies, and an ease run through the manager.
#include <cmath>
#include <typeinfo>

#include "../nodes/SceneTestEnv.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionMove.h"

using namespace e2d;

namespace {

// Keeps the last progress it was given.
class LastProgress : public CCActionInterval {
public:
    static LastProgress* create(float d) {
        LastProgress* p = new LastProgress();
        p->initWithDuration(d);
        p->autorelease();
        return p;
    }
    // Only records t and moves nothing, so the value read back is exactly the progress the ease
    // passed down.
    void update(float t) override { m_fLast = t; }
    // Reverses to a fresh probe of the same duration; the reverse-pairing test uses CCMoveBy
    // instead, so that direction can be seen.
    CCActionInterval* reverse() override { return create(m_fDuration); }
    // The copy carries the duration but not m_fLast, and it is returned without autorelease,
    // because copy callers release it.
    CCObject* copyWithZone(CCZone*) override {
        LastProgress* p = new LastProgress();
        p->initWithDuration(m_fDuration);
        return p;
    }
    // Starts far outside 0..1, so an update that never reached the inner action fails the
    // comparisons.
    float m_fLast = -100;
};

typedef std::function<CCActionEase*(CCActionInterval*)> EaseMaker;

class EaseTest : public e2dtest::SceneTest {
protected:
    // The progress the ease hands its inner action at t.
    static float eased(CCActionEase* ease, float t) {
        LastProgress* inner = static_cast<LastProgress*>(ease->getInnerAction());
        ease->update(t);
        return inner->m_fLast;
    }
};

TEST_F(EaseTest, CurvesAgainstTheirFormulas) {
    // Seven sample points, one per entry of each row's expected array.
    const float ts[] = {0, 0.1f, 0.25f, 0.5f, 0.7f, 0.9f, 1};
    struct Case {
        const char* name;
        EaseMaker make;
        float expected[7];
    };
    // The rows follow these curves at every listed point. In with rate 2 gives t squared, so 0.7
    // goes to 0.49. InOut with rate 2 gives 0.5 times (2t) squared below the middle and 1 minus
    // 0.5 times (2 - 2t) squared above it, so 0.1 goes to 0.02 and 0.7 to 0.82. ExpIn gives 2 to
    // the power 10(t - 1), minus 0.001, away from 0, so 0.5 goes to 0.03125 - 0.001 = 0.03025. The
    // plain, rate, elastic and bounce bases pass t through unchanged.
    const Case cases[] = {
        {"ActionEase",
         [](CCActionInterval* a) { return CCActionEase::create(a); },
         {0, 0.1f, 0.25f, 0.5f, 0.7f, 0.9f, 1}},
        {"RateAction",
         [](CCActionInterval* a) { return CCEaseRateAction::create(a, 2); },
         {0, 0.1f, 0.25f, 0.5f, 0.7f, 0.9f, 1}},
        {"In", [](CCActionInterval* a) { return CCEaseIn::create(a, 2); }, {0, 0.01f, 0.0625f, 0.25f, 0.49f, 0.81f, 1}},
        {"Out",
         [](CCActionInterval* a) { return CCEaseOut::create(a, 2); },
         {0, 0.3162278f, 0.5f, 0.7071068f, 0.83666f, 0.9486833f, 1}},
        {"InOut",
         [](CCActionInterval* a) { return CCEaseInOut::create(a, 2); },
         {0, 0.02f, 0.125f, 0.5f, 0.82f, 0.98f, 1}},
        {"ExpIn",
         [](CCActionInterval* a) { return CCEaseExponentialIn::create(a); },
         {0, 0.000953125f, 0.004524272f, 0.03025f, 0.124f, 0.499f, 0.999f}},
        {"ExpOut",
         [](CCActionInterval* a) { return CCEaseExponentialOut::create(a); },
         {0, 0.5f, 0.8232233f, 0.96875f, 0.9921875f, 0.9980469f, 1}},
        {"ExpInOut",
         [](CCActionInterval* a) { return CCEaseExponentialInOut::create(a); },
         {0.0004882812f, 0.001953125f, 0.015625f, 0.5f, 0.96875f, 0.9980469f, 0.9995117f}},
        {"SineIn",
         [](CCActionInterval* a) { return CCEaseSineIn::create(a); },
         {0, 0.01231166f, 0.07612047f, 0.2928932f, 0.5460095f, 0.8435655f, 1}},
        {"SineOut",
         [](CCActionInterval* a) { return CCEaseSineOut::create(a); },
         {0, 0.1564345f, 0.3826834f, 0.7071068f, 0.8910065f, 0.9876883f, 1}},
        {"SineInOut",
         [](CCActionInterval* a) { return CCEaseSineInOut::create(a); },
         {0, 0.02447174f, 0.1464466f, 0.5f, 0.7938926f, 0.9755283f, 1}},
        {"Elastic",
         [](CCActionInterval* a) { return CCEaseElastic::create(a); },
         {0, 0.1f, 0.25f, 0.5f, 0.7f, 0.9f, 1}},
        {"ElasticIn",
         [](CCActionInterval* a) { return CCEaseElasticIn::create(a); },
         {0, 0.001953125f, -0.005524272f, -0.015625f, 0.125f, -0.25f, 1}},
        {"ElasticOut",
         [](CCActionInterval* a) { return CCEaseElasticOut::create(a); },
         {0, 1.25f, 0.9116117f, 1.015625f, 1.003906f, 0.9980469f, 1}},
        {"ElasticInOut",
         [](CCActionInterval* a) { return CCEaseElasticInOut::create(a); },
         {0, -0.0009765625f, -0.0078125f, 0.5f, 1.015625f, 1.000977f, 1}},
        {"Bounce", [](CCActionInterval* a) { return CCEaseBounce::create(a); }, {0, 0.1f, 0.25f, 0.5f, 0.7f, 0.9f, 1}},
        {"BounceIn",
         [](CCActionInterval* a) { return CCEaseBounceIn::create(a); },
         {0, 0.011875f, 0.02734375f, 0.234375f, 0.319375f, 0.924375f, 1}},
        {"BounceOut",
         [](CCActionInterval* a) { return CCEaseBounceOut::create(a); },
         {0, 0.075625f, 0.4726562f, 0.765625f, 0.930625f, 0.988125f, 1}},
        {"BounceInOut",
         [](CCActionInterval* a) { return CCEaseBounceInOut::create(a); },
         {0, 0.03f, 0.1171875f, 0.5f, 0.955f, 0.97f, 1}},
        {"BackIn",
         [](CCActionInterval* a) { return CCEaseBackIn::create(a); },
         {0, -0.01431422f, -0.06413656f, -0.0876975f, 0.09286774f, 0.591172f, 1}},
        {"BackOut",
         [](CCActionInterval* a) { return CCEaseBackOut::create(a); },
         {0, 0.408828f, 0.8174097f, 1.087697f, 1.0802f, 1.014314f, 1}},
        {"BackInOut",
         [](CCActionInterval* a) { return CCEaseBackInOut::create(a); },
         {0, -0.03751855f, -0.09968184f, 0.5f, 1.078833f, 1.037519f, 1}},
    };
    for (const Case& c : cases) {
        // The inner action lasts 2 s; the next line expects every ease to report its inner
        // action's duration.
        CCActionEase* ease = c.make(LastProgress::create(2));
        EXPECT_FLOAT_EQ(2, ease->getDuration()) << c.name;
        // Started once, so the inner action is started before the direct updates below.
        ease->startWithTarget(CCNode::create());
        // The 4e-6 tolerance absorbs the float rounding of the decimals written in the table.
        for (int i = 0; i < 7; ++i) EXPECT_NEAR(c.expected[i], eased(ease, ts[i]), 4e-6) << c.name << " at " << ts[i];
    }
}

TEST_F(EaseTest, SinglePrecisionEnds) {
    // The exact single-precision values at the ends of the curves.
    CCActionEase* expIn = CCEaseExponentialIn::create(LastProgress::create(1));
    // Compared exactly: an input of 1 gives 1.0f - 0.001f as computed in float, and an input of 0
    // gives exactly 0.
    EXPECT_EQ(1.0f - 0.001f, eased(expIn, 1));
    EXPECT_EQ(0.0f, eased(expIn, 0));
    EXPECT_EQ(1.0f, eased(CCEaseExponentialOut::create(LastProgress::create(1)), 1));
    EXPECT_EQ(1.0f, CCEaseBounce::bounceTime(1));
    EXPECT_EQ(0.75f, CCEaseBounce::bounceTime(1.5f / 2.75f));
    // Rate 2 at 0.5 gives exactly 0.25, with no rounding.
    EXPECT_EQ(0.25f, eased(CCEaseIn::create(LastProgress::create(1), 2), 0.5f));
}

TEST_F(EaseTest, ElasticInOutPeriodZero) {
    // The period is given as 0; the ends return 0 and 1 without touching it, while the middle sets
    // it.
    CCEaseElasticInOut* ease = CCEaseElasticInOut::create(LastProgress::create(1), 0);
    EXPECT_EQ(0.0f, eased(ease, 0));
    EXPECT_EQ(1.0f, eased(ease, 1));
    EXPECT_EQ(0.0f, ease->getPeriod()) << "the ends leave the period alone";
    eased(ease, 0.5f);
    // 0.45 is 1.5 times the default period of 0.3 checked on the next line.
    EXPECT_FLOAT_EQ(0.45f, ease->getPeriod());
    EXPECT_FLOAT_EQ(0.3f, CCEaseElastic::create(LastProgress::create(1))->getPeriod());
}

TEST_F(EaseTest, ReversePairings) {
    struct Case {
        EaseMaker make;
        const std::type_info& reversed;
        float param;  // the reverse's rate or period, -1 for none
    };
    // Rates invert on reverse except for InOut: 4 becomes 0.25, 2 becomes 0.5 for In and Out, and
    // InOut keeps 2. Elastic reverses keep the period 0.4. In and Out kinds swap, while InOut and
    // base kinds map to themselves.
    const Case cases[] = {
        {[](CCActionInterval* a) { return CCActionEase::create(a); }, typeid(CCActionEase), -1},
        {[](CCActionInterval* a) { return CCEaseRateAction::create(a, 4); }, typeid(CCEaseRateAction), 0.25f},
        {[](CCActionInterval* a) { return CCEaseIn::create(a, 2); }, typeid(CCEaseIn), 0.5f},
        {[](CCActionInterval* a) { return CCEaseOut::create(a, 2); }, typeid(CCEaseOut), 0.5f},
        {[](CCActionInterval* a) { return CCEaseInOut::create(a, 2); }, typeid(CCEaseInOut), 2},
        {[](CCActionInterval* a) { return CCEaseExponentialIn::create(a); }, typeid(CCEaseExponentialOut), -1},
        {[](CCActionInterval* a) { return CCEaseExponentialOut::create(a); }, typeid(CCEaseExponentialIn), -1},
        {[](CCActionInterval* a) { return CCEaseExponentialInOut::create(a); }, typeid(CCEaseExponentialInOut), -1},
        {[](CCActionInterval* a) { return CCEaseSineIn::create(a); }, typeid(CCEaseSineOut), -1},
        {[](CCActionInterval* a) { return CCEaseSineOut::create(a); }, typeid(CCEaseSineIn), -1},
        {[](CCActionInterval* a) { return CCEaseSineInOut::create(a); }, typeid(CCEaseSineInOut), -1},
        {[](CCActionInterval* a) { return CCEaseElasticIn::create(a, 0.4f); }, typeid(CCEaseElasticOut), 0.4f},
        {[](CCActionInterval* a) { return CCEaseElasticOut::create(a, 0.4f); }, typeid(CCEaseElasticIn), 0.4f},
        {[](CCActionInterval* a) { return CCEaseElasticInOut::create(a, 0.4f); }, typeid(CCEaseElasticInOut), 0.4f},
        {[](CCActionInterval* a) { return CCEaseBounce::create(a); }, typeid(CCEaseBounce), -1},
        {[](CCActionInterval* a) { return CCEaseBounceIn::create(a); }, typeid(CCEaseBounceOut), -1},
        {[](CCActionInterval* a) { return CCEaseBounceOut::create(a); }, typeid(CCEaseBounceIn), -1},
        {[](CCActionInterval* a) { return CCEaseBounceInOut::create(a); }, typeid(CCEaseBounceInOut), -1},
        {[](CCActionInterval* a) { return CCEaseBackIn::create(a); }, typeid(CCEaseBackOut), -1},
        {[](CCActionInterval* a) { return CCEaseBackOut::create(a); }, typeid(CCEaseBackIn), -1},
        {[](CCActionInterval* a) { return CCEaseBackInOut::create(a); }, typeid(CCEaseBackInOut), -1},
    };
    for (const Case& c : cases) {
        // A 2 s move by (3, 4), so a reverse is expected to move by (-3, -4); the y coordinate
        // checks both direction and extent.
        CCActionEase* ease = c.make(CCMoveBy::create(2, ccp(3, 4)));
        CCActionInterval* reversed = ease->reverse();
        ASSERT_NE(nullptr, reversed) << typeid(*ease).name();
        EXPECT_EQ(c.reversed, typeid(*reversed)) << typeid(*ease).name();
        CCActionEase* back = static_cast<CCActionEase*>(reversed);
        // The reversed ease must still wrap a move.
        EXPECT_NE(nullptr, dynamic_cast<CCMoveBy*>(back->getInnerAction()));
        CCNode* node = CCNode::create();
        back->startWithTarget(node);
        // update(1) on a fresh node at the origin runs the whole reversed move; the 0.004
        // tolerance covers 0.999 times -4 = -3.996.
        back->update(1);
        // The exponential curves end a thousandth short of 1.
        EXPECT_NEAR(-4, node->getPositionY(), 0.004) << typeid(*ease).name();
        // Only reverses that are rate or elastic eases have their parameter compared with the
        // row's.
        if (CCEaseRateAction* rate = dynamic_cast<CCEaseRateAction*>(back)) {
            EXPECT_FLOAT_EQ(c.param, rate->getRate());
        }
        if (CCEaseElastic* elastic = dynamic_cast<CCEaseElastic*>(back)) {
            EXPECT_FLOAT_EQ(c.param, elastic->getPeriod());
        }
    }
    // The base elastic ease has no reverse, and wrapping NULL is expected to make creation fail.
    EXPECT_EQ(nullptr, CCEaseElastic::create(CCMoveBy::create(1, ccp(1, 1)))->reverse());
    EXPECT_EQ(nullptr, CCEaseSineIn::create(nullptr));
}

TEST_F(EaseTest, CopiesKeepTheTagOnlyForThePlainEase) {
    CCActionEase* plain = CCActionEase::create(LastProgress::create(1));
    plain->setTag(5);
    CCObject* copy = plain->copy();
    // The plain ease's copy keeps tag 5; the copy is owned here and released.
    EXPECT_EQ(5, static_cast<CCAction*>(copy)->getTag());
    copy->release();

    CCEaseElasticOut* elastic = CCEaseElasticOut::create(LastProgress::create(3), 0.7f);
    elastic->setTag(5);
    // The elastic subclass's copy is expected to lose the tag yet keep period 0.7 and duration 3,
    // and to hold its own inner action rather than the source's.
    CCEaseElasticOut* elasticCopy = static_cast<CCEaseElasticOut*>(elastic->copy());
    EXPECT_EQ(kCCActionTagInvalid, elasticCopy->getTag());
    EXPECT_FLOAT_EQ(0.7f, elasticCopy->getPeriod());
    EXPECT_FLOAT_EQ(3, elasticCopy->getDuration());
    EXPECT_NE(elastic->getInnerAction(), elasticCopy->getInnerAction());
    elasticCopy->release();
}

TEST_F(EaseTest, EasedMoveThroughTheManager) {
    CCNode* node = CCNode::create();
    // The node has entered, so the manager steps the eased move.
    node->onEnter();
    node->runAction(CCEaseIn::create(CCMoveBy::create(1, ccp(100, 0)), 2));
    // Rate 2 squares the progress: at 0.25, 0.5 and 0.75 of 1 s, x is 100 times t squared, which
    // gives 6.25, 25 and 56.25.
    const float expected[] = {0, 6.25f, 25, 56.25f, 100};
    for (float x : expected) {
        // The first frame of 0 starts the move at x 0; then four frames of 0.25 s reach 1 s.
        stepScheduler(x == 0 ? 0 : 0.25f);
        EXPECT_FLOAT_EQ(x, node->getPositionX());
    }
    // Having reached progress 1, the eased move is done and dropped by the manager.
    EXPECT_EQ(0u, node->numberOfRunningActions());
    node->onExit();
}

}  // namespace

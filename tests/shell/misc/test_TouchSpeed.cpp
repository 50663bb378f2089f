// The touch queue and the release speed: the gestures that decide which samples the
// speed is measured from, and the queue's empty and null cases.
#include <gtest/gtest.h>

#include <vector>

#include "LogCapture.h"
#include "VxEvtArgs.h"
#include "misc/CCalcuSpeed.h"
#include "misc/CTouchEvent.h"

namespace {

// One input sample: an event type, a position, and a time on an unsigned millisecond clock that
// may wrap.
struct Step {
    int type;  // OPTE_EVENT_*, or another value
    int x;
    int y;
    unsigned time;
};

// Expected speed after the last step of a gesture.
struct Gesture {
    const char* name;
    std::vector<Step> steps;  // the last one is measured
    float vx;
    float vy;
};

// A press adds no sample, so the first case measures from (10, 1010): 30 / 30 = 1.0. Four moves
// keep (10, -20, 110), giving 50/30 and -30/30. When the clock wraps, 10 - 0xFFFFFFF6 = 20 and -20
// / 20 = -1. A zero time gap gives 0. The unknown type leaves the sample (0, 0, 0), so 10 / 10 =
// 1.
TEST(CCalcuSpeedTest, ReleaseSpeedComesFromTheOldestOfTheLastThreeSamples) {
    const Gesture cases[] = {
        {"press, two moves, release",
         {{OPTE_EVENT_PRESS, 0, 0, 1000}, {OPTE_EVENT_MOVE, 10, 0, 1010}, {OPTE_EVENT_MOVE, 20, 0, 1020},
          {OPTE_EVENT_RELEASE, 40, 0, 1040}},
         1.0f, 0.0f},
        {"release right after press", {{OPTE_EVENT_PRESS, 0, 0, 1000}, {OPTE_EVENT_RELEASE, 50, 50, 1100}}, 0.0f, 0.0f},
        {"four moves measure from the second",
         {{OPTE_EVENT_PRESS, 0, 0, 0}, {OPTE_EVENT_MOVE, 0, 0, 100}, {OPTE_EVENT_MOVE, 10, -20, 110},
          {OPTE_EVENT_MOVE, 20, -20, 120}, {OPTE_EVENT_MOVE, 30, -20, 130}, {OPTE_EVENT_RELEASE, 60, -50, 140}},
         50.0f / 30.0f, -30.0f / 30.0f},
        {"same time as the oldest sample",
         {{OPTE_EVENT_MOVE, 0, 0, 500}, {OPTE_EVENT_RELEASE, 90, 0, 500}}, 0.0f, 0.0f},
        {"no movement", {{OPTE_EVENT_MOVE, 7, 7, 500}, {OPTE_EVENT_RELEASE, 7, 7, 900}}, 0.0f, 0.0f},
        {"leftwards, clock wrapping",
         {{OPTE_EVENT_MOVE, 100, 0, 0xFFFFFFF6u}, {OPTE_EVENT_RELEASE, 80, 0, 10}}, -1.0f, 0.0f},
        {"unknown type keeps the samples",
         {{OPTE_EVENT_MOVE, 0, 0, 0}, {99, 500, 500, 5}, {OPTE_EVENT_RELEASE, 10, 0, 10}}, 1.0f, 0.0f},
    };
    for (const Gesture& g : cases) {
        CCalcuSpeed speed;
        VxOpteEvtArgs last;
        for (const Step& s : g.steps) {
            last = VxOpteEvtArgs(s.type);
            last.x = s.x;
            last.y = s.y;
            // Process writes the speed into last.vx and last.vy; after a release the samples are
            // cleared.
            speed.Process(last, s.time);
        }
        EXPECT_FLOAT_EQ(g.vx, last.vx) << g.name;
        EXPECT_FLOAT_EQ(g.vy, last.vy) << g.name;
        EXPECT_TRUE(speed.Samples().empty()) << g.name;
    }
}

// Only the newest three moves are kept: after six moves the oldest left is x = 3.
TEST(CCalcuSpeedTest, MovesKeepAtMostThreeSamples) {
    CCalcuSpeed speed;
    for (int i = 0; i < 6; ++i) {
        VxOpteEvtArgs move(OPTE_EVENT_MOVE);
        move.x = i;
        speed.Process(move, (unsigned)i);
        EXPECT_EQ((size_t)(i < 3 ? i + 1 : 3), speed.Samples().size());
    }
    EXPECT_EQ(3, speed.Samples().front().x);
}

TEST(CTouchEventTest, QueueKeepsOrderAndRefusesEmptyOrNull) {
    rztest::LogCapture log;
    CTouchEvent queue;
    MOTION_EVENT out = {};
    out.action = 77;
    // Pop on an empty queue returns false and leaves out as it was.
    EXPECT_FALSE(queue.Pop(&out));
    EXPECT_EQ(77, out.action);  // untouched
    for (int i = 0; i < 3; ++i) {
        MOTION_EVENT e = {};
        e.action = i;
        e.x = (float)i;
        // OnTouch answers 1 for each event it queues.
        EXPECT_EQ(1, queue.OnTouch(e));
    }
    // A null target trips an assertion that is logged; nothing is taken from the queue, so all
    // three events still come out in order.
    EXPECT_FALSE(queue.Pop(nullptr));  // logged, nothing consumed
    ASSERT_EQ(1u, log.Messages().size());
    EXPECT_NE(std::string::npos, log.Messages()[0].find("*ASSERT(NULL != pEvent) in "));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(queue.Pop(&out));
        EXPECT_EQ(i, out.action);
    }
    EXPECT_FALSE(queue.Pop(&out));
}

}  // namespace

// Scene-file values, keyframes and timelines, and the position and scale conversions.
#include <gtest/gtest.h>

#include "ccb/CCBKeyframe.h"
#include "ccb/CCBNodeTimelines.h"
#include "ccb/CCBProbe.h"
#include "ccb/CCBRelativePositioning.h"
#include "ccb/CCBSequence.h"
#include "ccb/CCBTypes.h"
#include "ccb/CCBValue.h"

using namespace e2d;
using namespace e2d::extension;

// Top edges measure y down from the container height (480 - 20 = 460), and right edges measure x
// in from its width (320 - 10 = 310). Percent takes a share of the container: 50% of 101 and -10%
// of 105 give 50.5 and -10.5, cut to 50 and -10. The type values 6 and -1 give the origin.
TEST(CCBValues, AbsolutePositions) {
    struct Case {
        int type;
        CCPoint in;
        CCSize container;
        CCPoint out;
    } cases[] = {
        {kCCBPositionTypeRelativeBottomLeft, {10, 20}, {320, 480}, {10, 20}},
        {kCCBPositionTypeRelativeTopLeft, {10, 20}, {320, 480}, {10, 460}},
        {kCCBPositionTypeRelativeTopRight, {10, 20}, {320, 480}, {310, 460}},
        {kCCBPositionTypeRelativeBottomRight, {10, 20}, {320, 480}, {310, 20}},
        {kCCBPositionTypePercent, {50, -10}, {101, 105}, {50, -10}},  // 50.5 and -10.5 cut toward zero
        {kCCBPositionTypePercent, {100, 100}, {101, 105}, {101, 105}},
        {kCCBPositionTypeMultiplyResolution, {3, 4}, {320, 480}, {3, 4}},
        {6, {10, 20}, {320, 480}, {0, 0}},
        {-1, {10, 20}, {320, 480}, {0, 0}},
    };
    for (const Case& c : cases) {
        const CCPoint p = getAbsolutePosition(c.in, c.type, c.container, "position");
        EXPECT_FLOAT_EQ(p.x, c.out.x) << "type " << c.type;
        EXPECT_FLOAT_EQ(p.y, c.out.y) << "type " << c.type;
    }
}

// Both scale types put the two factors on the node as given, with neither factor copied over the
// other.
TEST(CCBValues, RelativeScaleSetsBothFactors) {
    rztest::PoolScope pool;
    for (int type : {kCCBScaleTypeAbsolute, kCCBScaleTypeMultiplyResolution}) {
        CCNode* node = CCNode::create();
        setRelativeScale(node, 2.0f, 0.5f, type, "scale");
        EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
        EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);
    }
}

// Each create overload keeps its argument's type, so a byte of 200 comes back as 200 and a string
// literal as a string value rather than a bool.
TEST(CCBValues, BoxedValuesKeepTheirType) {
    rztest::PoolScope pool;
    EXPECT_TRUE(CCBValue::create(true)->getBoolValue());
    EXPECT_FALSE(CCBValue::create(false)->getBoolValue());
    EXPECT_EQ(CCBValue::create(true)->getType(), CCBValue::kBoolValue);
    EXPECT_EQ(CCBValue::create(-7)->getIntValue(), -7);
    EXPECT_FLOAT_EQ(CCBValue::create(2.5f)->getFloatValue(), 2.5f);
    EXPECT_EQ(CCBValue::create((unsigned char)200)->getByteValue(), 200);
    EXPECT_STREQ(CCBValue::create("text")->getStringValue(), "text");
    EXPECT_EQ(CCBValue::create("text")->getType(), CCBValue::kStringValue);
    const ccColor3B c = ccColor3BWapper::create(ccc3(1, 2, 3))->getColor();
    EXPECT_EQ(c.r, 1);
    EXPECT_EQ(c.g, 2);
    EXPECT_EQ(c.b, 3);
}

// A keyframe starts with no value and easing 0. setValue retains the new value and releases the
// old one, so setting nullptr brings the count back to where it was.
TEST(CCBValues, KeyframeAndSequenceOwnTheirParts) {
    rztest::PoolScope pool;
    CCBKeyframe* keyframe = new CCBKeyframe();
    EXPECT_EQ(keyframe->getValue(), nullptr);
    EXPECT_EQ(keyframe->getEasingType(), 0);
    EXPECT_FLOAT_EQ(keyframe->getEasingOpt(), 0);
    CCBValue* value = CCBValue::create(1);
    const unsigned before = value->retainCount();
    keyframe->setValue(value);
    EXPECT_EQ(value->retainCount(), before + 1);
    keyframe->setValue(nullptr);
    EXPECT_EQ(value->retainCount(), before);
    keyframe->release();

    CCBSequence* seq = new CCBSequence();
    EXPECT_EQ(seq->getChainedSequenceId(), 0);
    CCBSequenceProperty* channel = new CCBSequenceProperty();
    EXPECT_STREQ(channel->getName(), "");
    ASSERT_NE(channel->getKeyframes(), nullptr);
    // The sequence takes one retain on the callback channel and drops it when the sequence itself
    // is released.
    seq->setCallbackChannel(channel);
    EXPECT_EQ(channel->retainCount(), 2u);
    seq->release();
    EXPECT_EQ(channel->retainCount(), 1u);
    channel->release();
}

// A block list taking entries back past a block's start adds the next ones where the
// indexes say.
TEST(CCBValues, BlockListAcrossBlocks) {
    // After kBlock + 1 pushes and `taken` pops, emplace_back fills the list to 2 * kBlock + 3. An
    // index below kBlock + 1 - taken keeps its pushed value i, and the rest hold 1000 + i. With
    // taken = 1 the entry at kBlock was popped, so it reads 1000 + kBlock; with taken = kBlock + 1
    // the list was emptied and every entry is 1000 + i.
    const size_t kBlock = CCBBlockList<int>::kBlock;
    for (size_t taken : {size_t(0), size_t(1), size_t(2), kBlock + 1}) {
        CCBBlockList<int> list;
        for (size_t i = 0; i < kBlock + 1; ++i) list.push_back(int(i));
        for (size_t i = 0; i < taken; ++i) list.pop_back();
        for (size_t i = list.size(); i < 2 * kBlock + 3; ++i) list.emplace_back() = int(1000 + i);
        ASSERT_EQ(list.size(), 2 * kBlock + 3) << taken;
        for (size_t i = 0; i < list.size(); ++i) {
            const int kept = i < kBlock + 1 - taken ? int(i) : int(1000 + i);
            EXPECT_EQ(list[i], kept) << "taken " << taken << " at " << i;
        }
    }
}

namespace {
// The times of the node's keyframes of a timeline, property by property.
std::vector<std::vector<float>> timesOf(const CCBNodeTimelines& timelines, int nSeqId) {
    // tracksOf fills the vector with the node's tracks for that timeline; one inner vector of
    // times is made for each track, in that order.
    std::vector<CCBNodeTimelines::Track> tracks;
    timelines.tracksOf(nSeqId, tracks);
    std::vector<std::vector<float>> times;
    for (const CCBNodeTimelines::Track& track : tracks) {
        times.emplace_back();
        for (unsigned i = 0; i < track.keyframeCount(); ++i) times.back().push_back(track.keyframeAt(i).time);
    }
    return times;
}
using Times = std::vector<std::vector<float>>;
}  // namespace

// Keyframes go to the property added last, whatever was added to the store in between
// (another node's timelines, the node's next timeline) and past a block of keyframes;
// once the node's timelines are a dictionary, they go nowhere.
TEST(CCBValues, NodeTimelinesFilledInAnyOrder) {
    // Both nodes share one store, and their adds interleave, so neither node's keyframes nor its
    // ranges stay at the store's end.
    rztest::PoolScope pool;
    CCBTimelineStore store;
    CCBNodeTimelines a(&store), b(&store);
    a.beginTimeline(0);
    a.addProperty("position", kCCBPropTypePosition);
    a.addKeyframe().time = 1;
    b.beginTimeline(0);
    b.addProperty("color", kCCBPropTypeColor3);
    b.addKeyframe().time = 2;
    a.addKeyframe().time = 3;  // a's keyframes no longer end the store's
    b.addKeyframe().time = 4;
    a.beginTimeline(1);        // a's ranges no longer end the store's either
    a.addKeyframe().time = 5;  // still the position of timeline 0
    a.addProperty("scale", kCCBPropTypeScaleLock);
    std::vector<float> many;
    // kBlock + 2 keyframes push the scale track past a whole block of the store.
    for (unsigned i = 0; i < CCBBlockList<CCBKeyframeData>::kBlock + 2; ++i) {
        a.addKeyframe().time = float(10 + i);
        many.push_back(float(10 + i));
    }
    // This keyframe is taken back at once, so the time of -1 must not show up in any track.
    a.addKeyframe().time = -1;
    a.dropLastKeyframe();  // a keyframe that could not be read
    b.addKeyframe().time = 6;
    EXPECT_EQ(timesOf(a, 0), (Times{{1, 3, 5}}));
    EXPECT_EQ(timesOf(a, 1), (Times{many}));
    EXPECT_EQ(timesOf(b, 0), (Times{{2, 4, 6}}));

    // Node b, which never became a dictionary, still takes keyframes after a has stopped.
    ASSERT_NE(a.dictionary(), nullptr);
    a.addKeyframe().time = 7;  // dropped
    EXPECT_EQ(timesOf(a, 0), (Times{{1, 3, 5}}));
    EXPECT_EQ(timesOf(b, 0), (Times{{2, 4, 6}}));
    // The moved-to object goes on adding to b's last property, and b is left empty.
    CCBNodeTimelines moved(std::move(b));
    moved.addKeyframe().time = 8;
    EXPECT_EQ(timesOf(moved, 0), (Times{{2, 4, 6, 8}}));
    EXPECT_TRUE(b.empty());
}

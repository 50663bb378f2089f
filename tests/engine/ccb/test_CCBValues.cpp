// Scene-file values, keyframes and timelines, and the position and scale conversions.
#include <gtest/gtest.h>

#include "ccb/CCBKeyframe.h"
#include "ccb/CCBProbe.h"
#include "ccb/CCBRelativePositioning.h"
#include "ccb/CCBSequence.h"
#include "ccb/CCBTypes.h"
#include "ccb/CCBValue.h"

using namespace e2d;
using namespace e2d::extension;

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

TEST(CCBValues, RelativeScaleSetsBothFactors) {
    rztest::PoolScope pool;
    for (int type : {kCCBScaleTypeAbsolute, kCCBScaleTypeMultiplyResolution}) {
        CCNode* node = CCNode::create();
        setRelativeScale(node, 2.0f, 0.5f, type, "scale");
        EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
        EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);
    }
}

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
    seq->setCallbackChannel(channel);
    EXPECT_EQ(channel->retainCount(), 2u);
    seq->release();
    EXPECT_EQ(channel->retainCount(), 1u);
    channel->release();
}

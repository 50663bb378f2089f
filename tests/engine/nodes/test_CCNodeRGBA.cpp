// CCNodeRGBA: the colour and opacity cascade and its rounding.
#include "SceneTestEnv.h"
#include "nodes/CCNodeRGBA.h"

using namespace e2d;

namespace {

class NodeRGBATest : public e2dtest::SceneTest {};

// A new node starts opaque and white with both cascades off, and setOpacityModifyRGB(true) is
// ignored: the flag still reads false afterwards.
TEST_F(NodeRGBATest, NewNodeIsOpaqueWhiteWithoutCascade) {
    CCNodeRGBA* node = CCNodeRGBA::create();
    EXPECT_EQ(255, node->getOpacity());
    EXPECT_EQ(255, node->getDisplayedOpacity());
    EXPECT_TRUE(ccc3BEqual(ccWHITE, node->getColor()));
    EXPECT_FALSE(node->isCascadeColorEnabled());
    EXPECT_FALSE(node->isCascadeOpacityEnabled());
    node->setOpacityModifyRGB(true);
    EXPECT_FALSE(node->isOpacityModifyRGB());
}

TEST_F(NodeRGBATest, OpacityCascadesWithTruncation) {
    struct {
        bool parentCascades;
        unsigned char parentOpacity, childOpacity, expectedChild;
    } const cases[] = {
        {true, 128, 128, 64},  // 128 x 128 / 255 = 64.25
        {true, 255, 77, 77},   {true, 0, 200, 0},
        {true, 254, 255, 254}, {false, 128, 128, 128},  // no cascade: the child keeps its own
    };
    for (const auto& c : cases) {
        CCNodeRGBA* parent = CCNodeRGBA::create();
        CCNodeRGBA* child = CCNodeRGBA::create();
        parent->addChild(child);
        // The child's opacity is set before the parent's, so the parent's setOpacity is what
        // pushes the product down to the child.
        parent->setCascadeOpacityEnabled(c.parentCascades);
        child->setCascadeOpacityEnabled(true);
        child->setOpacity(c.childOpacity);
        parent->setOpacity(c.parentOpacity);
        // Displayed opacity is parent times child over 255, truncated: 254 x 255 / 255 gives 254,
        // and a parent of 0 gives 0 whatever the child holds.
        EXPECT_EQ(c.expectedChild, child->getDisplayedOpacity())
            << int(c.parentOpacity) << " x " << int(c.childOpacity);
        // Cascading changes only the displayed value, and the child's own opacity stays as it was
        // set.
        EXPECT_EQ(c.childOpacity, child->getOpacity());
    }
}

TEST_F(NodeRGBATest, ColourCascadesPerChannelAndStopsAtPlainNodes) {
    CCNodeRGBA* node = CCNodeRGBA::create();
    node->setColor(ccc3(100, 200, 255));
    // Each channel is own times given over 255: 100 x 255 / 255 = 100, 200 x 0 / 255 = 0, 255 x
    // 128 / 255 = 128.
    node->updateDisplayedColor(ccc3(255, 0, 128));
    const ccColor3B& shown = node->getDisplayedColor();
    EXPECT_EQ(100, shown.r);
    EXPECT_EQ(0, shown.g);
    EXPECT_EQ(128, shown.b);

    // parent -> plain node -> coloured grandchild: the plain node takes no colour
    // and the grandchild finds no cascading parent.
    CCNodeRGBA* parent = CCNodeRGBA::create();
    parent->setCascadeColorEnabled(true);
    CCNodeRGBA* child = CCNodeRGBA::create();
    child->setColor(ccc3(200, 200, 200));
    parent->addChild(child);
    CCNode* plain = CCNode::create();
    parent->addChild(plain);
    CCNodeRGBA* grandchild = CCNodeRGBA::create();
    grandchild->setCascadeColorEnabled(true);
    plain->addChild(grandchild);
    parent->setColor(ccc3(128, 255, 0));
    // Per channel, 200 x 128 / 255 = 100.39 truncates to 100, 200 x 255 / 255 = 200, and 200 x 0 /
    // 255 = 0.
    EXPECT_TRUE(ccc3BEqual(ccc3(100, 200, 0), child->getDisplayedColor()));
    // The plain CCNode passes no colour on, so the grandchild stays white even though both it and
    // the top parent cascade.
    EXPECT_TRUE(ccc3BEqual(ccWHITE, grandchild->getDisplayedColor()));
    grandchild->setColor(ccc3(10, 20, 30));
    EXPECT_TRUE(ccc3BEqual(ccc3(10, 20, 30), grandchild->getDisplayedColor()));

    // A child's own colour, set under a cascading parent, takes the parent's.
    child->setCascadeColorEnabled(true);
    child->setColor(ccc3(255, 255, 255));
    // White times the parent's colour gives back the parent's colour exactly.
    EXPECT_TRUE(ccc3BEqual(ccc3(128, 255, 0), child->getDisplayedColor()));
}

}  // namespace

// The parallax node: placement on add and on visit from ratio and offset, the
// records kept in step with the children, and no repositioning without movement.
#include "../effects/EffectsFixtures.h"
#include "misc/CCParallaxNode.h"

using namespace e2d;

namespace {

typedef rztest::EffectsGLTest ParallaxTest;

struct PlacementCase {
    CCPoint node, parent, ratio, offset;
    CCPoint onAdd, onVisit;
};

TEST_F(ParallaxTest, PlacesChildrenFromRatioAndOffset) {
    const PlacementCase cases[] = {
        {{100, 0}, {0, 0}, {0.5f, 1}, {10, 20}, {60, 20}, {-40, 20}},
        {{100, 50}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {-100, -50}},
        {{100, 50}, {0, 0}, {1, 1}, {5, 5}, {105, 55}, {5, 5}},
        // The parent's position counts on visit, not on add.
        {{10, 0}, {30, 40}, {0.5f, 0.5f}, {0, 0}, {5, 0}, {-20, -20}},
    };
    for (const PlacementCase& c : cases) {
        CCNode* parent = CCNode::create();
        parent->setPosition(c.parent);
        CCParallaxNode* node = CCParallaxNode::create();
        parent->addChild(node);
        node->setPosition(c.node);
        CCNode* child = CCNode::create();
        node->addChild(child, 1u, c.ratio, c.offset);
        EXPECT_TRUE(child->getPosition().equals(c.onAdd)) << child->getPositionX() << "," << child->getPositionY();
        parent->visit();
        EXPECT_TRUE(child->getPosition().equals(c.onVisit)) << child->getPositionX() << "," << child->getPositionY();
    }
}

TEST_F(ParallaxTest, RepositionsOnlyWhenMoved) {
    CCParallaxNode* node = CCParallaxNode::create();
    CCNode* still = CCNode::create();
    node->addChild(still, 0u, CCPoint(0, 0), CCPoint(0, 0));
    // At the initial last position nothing is placed by the first visit.
    node->setPosition(CCPoint(-100, -100));
    still->setPosition(CCPoint(7, 7));
    node->visit();
    EXPECT_TRUE(still->getPosition().equals(CCPoint(7, 7)));

    node->setPosition(CCPoint(40, 0));
    node->visit();
    EXPECT_TRUE(still->getPosition().equals(CCPoint(-40, 0)));
    // Ratio 0: the child stays still on screen as the node moves.
    EXPECT_TRUE(CCPointApplyAffineTransform(CCPoint(0, 0), still->nodeToWorldTransform()).equals(CCPoint(0, 0)));
    still->setPosition(CCPoint(3, 3));
    node->visit();
    EXPECT_TRUE(still->getPosition().equals(CCPoint(3, 3)));
}

TEST_F(ParallaxTest, RecordsFollowTheChildren) {
    CCParallaxNode* node = CCParallaxNode::create();
    CCNode* plain = CCNode::create();
    node->addChild(plain, 0, 5);  // the node's own form: a plain child
    EXPECT_EQ(1u, node->getChildrenCount());
    node->addChild(CCNode::create(), 0u, 7);  // a tag without ratio: nothing
    EXPECT_EQ(1u, node->getChildrenCount());

    CCNode* kids[6];
    for (CCNode*& kid : kids) {
        kid = CCNode::create();
        node->addChild(kid, 0u, CCPoint(1, 1), CCPoint(0, 0));
    }
    EXPECT_EQ(6u, node->getParallaxArray()->num);  // grown past its first capacity
    node->removeChild(plain, true);
    EXPECT_EQ(6u, node->getParallaxArray()->num);
    node->removeChild(kids[2], true);
    EXPECT_EQ(5u, node->getParallaxArray()->num);
    EXPECT_EQ(5u, node->getChildrenCount());
    node->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(0u, node->getParallaxArray()->num);
    EXPECT_EQ(0u, node->getChildrenCount());
}

TEST_F(ParallaxTest, RefusedChildrenGetNoRecord) {
    CCParallaxNode* node = CCParallaxNode::create();
    CCNode* parent = CCNode::create();
    parent->addChild(node);
    CCNode* owned = CCNode::create();
    CCNode::create()->addChild(owned);
    CCNode* const refused[] = {owned, parent, node};  // another's child, an ancestor, itself
    for (CCNode* child : refused) {
        node->addChild(child, 0u, CCPoint(1, 1), CCPoint(5, 5));
        EXPECT_EQ(0u, node->getParallaxArray()->num);
        EXPECT_NE(node, child->getParent());
    }
    EXPECT_TRUE(owned->getPosition().equals(CCPoint(0, 0))) << "a refused child stays where it was";
    CCNode* kid = CCNode::create();
    node->addChild(kid, 0u, CCPoint(1, 1), CCPoint(5, 5));
    node->addChild(kid, 0u, CCPoint(1, 1), CCPoint(5, 5));  // already its child
    EXPECT_EQ(1u, node->getParallaxArray()->num);
    node->removeChild(kid, true);
    EXPECT_EQ(0u, node->getParallaxArray()->num) << "no record left behind for a removed child";
}

}  // namespace

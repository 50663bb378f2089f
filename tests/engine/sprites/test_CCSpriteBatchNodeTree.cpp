// Batch nodes under long runs of tree edits: sprites added at any depth, removed,
// reordered and moved between parents and between batch nodes. After each visit the
// descendants are in drawing order, every atlas slot holds its sprite's quad and no
// sprite is left pointing at a batch that no longer holds it.
#include <random>
#include <vector>

#include "../../common/EngineLogCapture.h"
#include "SpriteFixtures.h"
#include "base/CCArray.h"
#include "sprites/CCSpriteBatchNode.h"
#include "textures/CCTextureAtlas.h"

using namespace e2d;

namespace {

class BatchTreeTest : public rztest::SpriteGLTest {
protected:
    void SetUp() override {
        rztest::SpriteGLTest::SetUp();
        if (IsSkipped()) return;
        m_texture = Solid(4, 4, 255, 255, 255);
    }

    CCSprite* NewSprite() {
        CCSprite* s = CCSprite::createWithTexture(m_texture);
        s->setTag(++m_lastTag);
        // A distinct place per sprite, so slots holding the wrong quad show.
        s->setPosition(CCPoint(float(m_lastTag), float(m_lastTag * 3)));
        return s;
    }

    // Drawing order of the subtree: children below zero, the sprite, the others.
    static void DrawingOrder(CCNode* node, CCNode* batch, std::vector<CCSprite*>& out) {
        CCArray* children = node->getChildren();
        const unsigned n = children ? children->count() : 0;
        unsigned i = 0;
        for (; i < n; ++i) {
            CCNode* c = static_cast<CCNode*>(children->objectAtIndex(i));
            if (c->getZOrder() >= 0) break;
            DrawingOrder(c, batch, out);
        }
        for (unsigned k = 1; k < n; ++k) {
            // After a visit every sprite's children are sorted by z.
            EXPECT_LE(static_cast<CCNode*>(children->objectAtIndex(k - 1))->getZOrder(),
                      static_cast<CCNode*>(children->objectAtIndex(k))->getZOrder())
                << "children of tag " << node->getTag();
        }
        if (node != batch) out.push_back(static_cast<CCSprite*>(node));
        for (; i < n; ++i) DrawingOrder(static_cast<CCNode*>(children->objectAtIndex(i)), batch, out);
    }

    static void Collect(CCNode* node, std::vector<CCSprite*>& out) {
        CCObject* o = nullptr;
        CCARRAY_FOREACH(node->getChildren(), o) {
            out.push_back(static_cast<CCSprite*>(o));
            Collect(static_cast<CCNode*>(o), out);
        }
    }

    static void CheckBatch(CCSpriteBatchNode* batch, const std::string& when) {
        std::vector<CCSprite*> order;
        DrawingOrder(batch, batch, order);
        CCArray* desc = batch->getDescendants();
        ASSERT_EQ(order.size(), desc->count()) << when;
        ASSERT_EQ(order.size(), batch->getTextureAtlas()->getTotalQuads()) << when;
        const ccV3F_C4B_T2F_Quad* quads = batch->getTextureAtlas()->getQuads();
        for (unsigned i = 0; i < order.size(); ++i) {
            CCSprite* s = static_cast<CCSprite*>(desc->objectAtIndex(i));
            ASSERT_EQ(order[i], s) << when << ": slot " << i;
            ASSERT_EQ(i, s->getAtlasIndex()) << when;
            ASSERT_EQ(batch, s->getBatchNode()) << when;
            ASSERT_EQ(s->getQuad().bl.vertices.x, quads[i].bl.vertices.x) << when << ": slot " << i;
            ASSERT_EQ(s->getQuad().tr.vertices.y, quads[i].tr.vertices.y) << when << ": slot " << i;
            // The quad follows every ancestor's transform up to the batch node, and
            // collapses to the origin under a hidden one.
            CCAffineTransform t = s->nodeToParentTransform();
            bool hidden = !s->isVisible();
            for (CCNode* p = s->getParent(); p != batch; p = p->getParent()) {
                t = CCAffineTransformConcat(t, p->nodeToParentTransform());
                hidden = hidden || !p->isVisible();
            }
            const CCPoint bl = hidden ? CCPointZero : CCPointApplyAffineTransform(s->getOffsetPosition(), t);
            if (hidden) {
                ASSERT_EQ(0, quads[i].tr.vertices.x) << when << ": hidden slot " << i;
            }
            ASSERT_NEAR(bl.x, quads[i].bl.vertices.x, 1e-2) << when << ": slot " << i;
            ASSERT_NEAR(bl.y, quads[i].bl.vertices.y, 1e-2) << when << ": slot " << i;
        }
    }

    CCTexture2D* m_texture = nullptr;
    int m_lastTag = 0;
};

TEST_F(BatchTreeTest, RandomEditsKeepSlotsInDrawingOrder) {
    CCSpriteBatchNode* batches[] = {CCSpriteBatchNode::createWithTexture(m_texture, 0),
                                    CCSpriteBatchNode::createWithTexture(m_texture, 0)};
    std::mt19937 rng(19);
    auto pick = [&](unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(rng); };
    for (int step = 0; step < 600; ++step) {
        CCSpriteBatchNode* batch = batches[pick(2)];
        std::vector<CCSprite*> all;
        Collect(batch, all);
        const std::string when = "step " + std::to_string(step);
        const int z = int(pick(5)) - 2;
        switch (all.empty() ? 0 : pick(6)) {
            case 0: {  // a new sprite, maybe with children of its own, anywhere
                CCSprite* s = NewSprite();
                for (unsigned k = pick(3); k > 0; --k) s->addChild(NewSprite(), int(pick(5)) - 2);
                CCNode* parent = all.empty() || pick(2) ? static_cast<CCNode*>(batch) : all[pick(all.size())];
                parent->addChild(s, z);
                break;
            }
            case 1: {  // removal of a sprite, or of all its children
                CCSprite* s = all[pick(all.size())];
                if (pick(4) == 0) {
                    s->removeAllChildrenWithCleanup(true);
                } else {
                    s->removeFromParentAndCleanup(true);
                }
                break;
            }
            case 2:
            case 3: {  // reorder, through the parent or the child
                CCSprite* s = all[pick(all.size())];
                if (pick(2)) {
                    s->getParent()->reorderChild(s, z);
                } else {
                    s->setZOrder(z);
                }
                break;
            }
            case 4: {  // a move, within the batch or to the other one
                CCSprite* s = all[pick(all.size())];
                std::vector<CCSprite*> targets;
                CCSpriteBatchNode* to = batches[pick(2)];
                Collect(to, targets);
                CCNode* parent = to;
                if (!targets.empty() && pick(2)) {
                    CCSprite* t = targets[pick(targets.size())];
                    // Not into its own subtree.
                    bool inside = false;
                    for (CCNode* p = t; p; p = p->getParent()) inside = inside || p == s;
                    if (!inside) parent = t;
                }
                s->retain();
                s->removeFromParentAndCleanup(false);
                parent->addChild(s, z);
                s->release();
                break;
            }
            default: {  // a change of transform or of visibility only
                CCSprite* s = all[pick(all.size())];
                if (pick(4) == 0) {
                    s->setVisible(!s->isVisible());
                } else {
                    s->setRotation(float(step));
                }
                break;
            }
        }
        if (pick(3) == 0) {
            for (CCSpriteBatchNode* b : batches) {
                b->visit();
                CheckBatch(b, when);
                if (HasFatalFailure()) return;
            }
        }
    }
}

TEST_F(BatchTreeTest, NonSpritesInsideAnAddedSubtreeAreRefused) {
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(m_texture, 0);
    rztest::StdoutCapture out;
    CCSprite* top = NewSprite();
    top->addChild(NewSprite());
    top->addChild(CCNode::create());
    batch->addChild(top);
    EXPECT_EQ(0u, batch->getChildrenCount());
    EXPECT_EQ(nullptr, top->getBatchNode());
    EXPECT_EQ(0u, batch->getTextureAtlas()->getTotalQuads());
    // The same under a batched sprite.
    CCSprite* batched = NewSprite();
    batch->addChild(batched);
    batched->addChild(top);
    EXPECT_EQ(0u, batched->getChildrenCount());
    EXPECT_EQ(1u, batch->getTextureAtlas()->getTotalQuads());
    batch->visit();
    CheckBatch(batch, "after the refusals");
    EXPECT_NE(std::string::npos, out.Take().find("not a sprite"));
}

}  // namespace

namespace {

// Changes that move a batched sprite's anchor in points move it and its children.
TEST_F(BatchTreeTest, AnchorChangesReachTheBatchedQuads) {
    struct Case {
        const char* what;
        void (*change)(CCSprite*);
    } cases[] = {
        {"a larger texture rect", [](CCSprite* s) { s->setTextureRect(CCRect(0, 0, 4, 2)); }},
        {"a content size", [](CCSprite* s) { s->setContentSize(CCSize(10, 6)); }},
        {"the anchor ignored", [](CCSprite* s) { s->ignoreAnchorPointForPosition(true); }},
    };
    for (const Case& c : cases) {
        CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(m_texture, 0);
        CCSprite* parent = CCSprite::createWithTexture(m_texture, CCRect(0, 0, 2, 2));
        parent->setPosition(CCPoint(20, 20));
        CCSprite* child = NewSprite();
        parent->addChild(child);
        batch->addChild(parent);
        batch->visit();
        c.change(parent);
        batch->visit();
        CheckBatch(batch, c.what);
    }
}

// A child's own setZOrder re-sorts it under sprites and batch nodes as under any
// node, though its new order is stored before its parent hears of it.
TEST_F(BatchTreeTest, SetZOrderOfAChildReordersIt) {
    struct Case {
        const char* what;
        bool batchedParent;  // else the batch node itself is the parent
        bool inBatch;        // else a self-rendered sprite is the parent
    } cases[] = {
        {"under the batch node", false, true},
        {"under a batched sprite", true, true},
        {"under a self-rendered sprite", true, false},
    };
    for (const Case& c : cases) {
        CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(m_texture, 0);
        CCNode* parent = batch;
        if (c.batchedParent) {
            CCSprite* p = NewSprite();
            if (c.inBatch) batch->addChild(p);
            parent = p;
        }
        CCSprite* first = NewSprite();
        CCSprite* last = NewSprite();
        parent->addChild(first, 1);
        parent->addChild(last, 2);
        if (c.inBatch) {
            batch->visit();
        } else {
            parent->visit();
        }
        last->setZOrder(-1);
        if (c.inBatch) {
            batch->visit();
            CheckBatch(batch, c.what);
        } else {
            parent->visit();
        }
        EXPECT_EQ(last, parent->getChildren()->objectAtIndex(0)) << c.what;
        if (c.inBatch) {
            EXPECT_LT(last->getAtlasIndex(), first->getAtlasIndex()) << c.what;
        }
    }
}

// A sprite that puts a new sprite into a node (its batch node or a batched sprite)
// when it leaves the stage, as a script's exit handler may.
class RespawningSprite : public CCSprite {
public:
    CCNode* m_pBatch = nullptr;
    CCSprite* m_pSpawn = nullptr;
    void onExit() override {
        CCSprite::onExit();
        if (m_pBatch && m_pSpawn) m_pBatch->addChild(m_pSpawn);
        m_pSpawn = nullptr;
    }
};

// The node lets go of children an exit handler adds while it empties; they must not
// keep slots, nor stay bound to the batch's atlas, which they would write to after
// the batch has gone.
TEST_F(BatchTreeTest, SpritesAddedWhileANodeEmptiesLeaveTheBatch) {
    for (bool emptyTheBatch : {true, false}) {
        const std::string what = emptyTheBatch ? "the batch emptied" : "a batched sprite emptied";
        CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(m_texture, 0);
        CCNode* stage = CCNode::create();
        stage->onEnter();
        stage->addChild(batch);
        CCNode* emptied = batch;
        if (!emptyTheBatch) {
            emptied = NewSprite();
            batch->addChild(emptied);
        }
        RespawningSprite* leaving = new RespawningSprite();
        leaving->initWithTexture(m_texture);
        leaving->autorelease();
        leaving->m_pBatch = emptied;
        CCSprite* spawn = NewSprite();
        spawn->addChild(NewSprite());
        spawn->retain();
        leaving->m_pSpawn = spawn;
        emptied->addChild(NewSprite());
        emptied->addChild(leaving);
        emptied->addChild(NewSprite());
        emptied->removeAllChildrenWithCleanup(true);
        EXPECT_EQ(0u, emptied->getChildrenCount()) << what;
        EXPECT_EQ(nullptr, spawn->getBatchNode()) << what;
        EXPECT_EQ(nullptr, spawn->getTextureAtlas()) << what;
        EXPECT_EQ(emptyTheBatch ? 0u : 1u, batch->getDescendants()->count()) << what;
        batch->visit();
        CheckBatch(batch, what);
        stage->onExit();
        spawn->release();
    }
}

}  // namespace

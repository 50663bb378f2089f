// Batch nodes: atlas indices and descendants order through appends, nesting,
// reordering, removals and quads placed directly; atlas growth; refusals; nodes
// that were never initialised; and one draw call whose read-back shows the
// sprites stacked in z order.
#include <functional>

#include "../../common/EngineLogCapture.h"
#include "SpriteFixtures.h"
#include "base/CCArray.h"
#include "base/CCAutoreleasePool.h"
#include "gl/ccGLStateCache.h"
#include "sprites/CCSpriteBatchNode.h"
#include "textures/CCTextureAtlas.h"

using namespace e2d;

namespace {

// Fixture for the batch node tests: each test starts with a batch node on a 4x4 white texture
// asked for capacity 0, which still starts with room for 29 quads, as the first test checks.
class BatchNodeTest : public rztest::SpriteGLTest {
protected:
    void SetUp() override {
        rztest::SpriteGLTest::SetUp();
        // When the base fixture has skipped the test, neither member is created and both stay
        // null.
        if (IsSkipped()) return;
        m_texture = Solid(4, 4, 255, 255, 255);
        m_batch = CCSpriteBatchNode::createWithTexture(m_texture, 0);
    }

public:
    // Tags here are characters, so Order() can spell the drawing order as a short string such as
    // "AB12".
    CCSprite* Sprite(int tag) {
        CCSprite* s = CCSprite::createWithTexture(m_texture);
        s->setTag(tag);
        return s;
    }

protected:
    // The tags of the descendants in order, with their atlas indices checked.
    std::string Order() {
        std::string tags;
        for (unsigned i = 0; i < m_batch->getDescendants()->count(); ++i) {
            CCSprite* s = static_cast<CCSprite*>(m_batch->getDescendants()->objectAtIndex(i));
            // A mismatch names the sprite's tag, because descendants must hold atlas index equal
            // to their position at every point the tests check.
            EXPECT_EQ(i, s->getAtlasIndex()) << "tag " << s->getTag();
            tags += static_cast<char>(s->getTag());
        }
        return tags;
    }
    CCTexture2D* m_texture = nullptr;
    CCSpriteBatchNode* m_batch = nullptr;
};

// The expected capacities fit growth to (capacity + 1) * 4 / 3 in integer division: 30 * 4 / 3 =
// 40 and 41 * 4 / 3 = 54.
TEST_F(BatchNodeTest, CapacityGrowsByAThird) {
    EXPECT_EQ(29u, m_batch->getTextureAtlas()->getCapacity());
    // Pairs with counts: 29 sprites fill the atlas without growth, the 30th grows it to 40, 40
    // still fits, and the 41st grows it to 54.
    const unsigned int expected[] = {29, 40, 40, 54};
    const unsigned int counts[] = {29, 30, 40, 41};
    unsigned int added = 0;
    for (int step = 0; step < 4; ++step) {
        while (added < counts[step]) {
            m_batch->addChild(Sprite(0));
            ++added;
        }
        EXPECT_EQ(expected[step], m_batch->getTextureAtlas()->getCapacity()) << added << " sprites";
        // Each sprite added holds exactly one quad, whatever the capacity.
        EXPECT_EQ(added, m_batch->getTextureAtlas()->getTotalQuads());
    }
}

// Each case builds a tree, checks the descendants order before any visit, visits to sort and
// renumber, then checks that each slot's quad belongs to the sprite at that index.
TEST_F(BatchNodeTest, AtlasIndicesFollowTheDrawingOrder) {
    struct Case {
        const char* what;
        std::function<void(BatchNodeTest*, CCSpriteBatchNode*)> build;
        const char* before;  // descendants order before the visit
        const char* after;   // and after it
    } cases[] = {
        {"a child with two children appended after a leaf",
         [](BatchNodeTest* t, CCSpriteBatchNode* b) {
             b->addChild(t->Sprite('A'));
             CCSprite* B = t->Sprite('B');
             B->addChild(t->Sprite('1'));
             B->addChild(t->Sprite('2'));
             // B's children are appended straight after B, so the order is already "AB12" before
             // any visit.
             b->addChild(B);
         },
         "AB12", "AB12"},
        {"negative z sorts first and swaps the quads",
         [](BatchNodeTest* t, CCSpriteBatchNode* b) {
             b->addChild(t->Sprite('A'), 0);
             // Before the visit B is simply appended ("AB"); the visit sorts by z, so B with z -1
             // moves ahead of A and the two quads swap slots.
             b->addChild(t->Sprite('B'), -1);
         },
         "AB", "BA"},
        {"children around their parent by sign of z",
         [](BatchNodeTest* t, CCSpriteBatchNode* b) {
             CCSprite* S = t->Sprite('S');
             b->addChild(S);
             S->addChild(t->Sprite('p'), 1);
             // Children with negative z are drawn before their parent and the others after it, so
             // the visit turns "Spn" into "nSp".
             S->addChild(t->Sprite('n'), -1);
         },
         "Spn", "nSp"},
        {"reordered child moves to its new place",
         [](BatchNodeTest* t, CCSpriteBatchNode* b) {
             CCSprite* A = t->Sprite('A');
             b->addChild(A, 1);
             b->addChild(t->Sprite('B'), 2);
             b->addChild(t->Sprite('C'), 3);
             // This visit settles "ABC" first, so the reorder below is a move from a sorted state;
             // z 5 sends A past C at the next visit.
             b->visit();
             b->reorderChild(A, 5);
         },
         "ABC", "BCA"},
    };
    for (const Case& c : cases) {
        // A fresh batch per case keeps earlier sprites from shifting this case's indices.
        m_batch = CCSpriteBatchNode::createWithTexture(m_texture, 0);
        c.build(this, m_batch);
        EXPECT_EQ(c.before, Order()) << c.what;
        m_batch->visit();
        EXPECT_EQ(c.after, Order()) << c.what;
        // Each slot holds the quad of the sprite with that index: tag it by z.
        for (unsigned i = 0; i < m_batch->getDescendants()->count(); ++i) {
            CCSprite* s = static_cast<CCSprite*>(m_batch->getDescendants()->objectAtIndex(i));
            s->setVertexZ(static_cast<float>(s->getTag()));
        }
        // This visit writes the dirty sprites' quads, so each slot's z now carries the tag of the
        // sprite whose quad it holds.
        m_batch->visit();
        for (unsigned i = 0; i < m_batch->getDescendants()->count(); ++i) {
            CCSprite* s = static_cast<CCSprite*>(m_batch->getDescendants()->objectAtIndex(i));
            // Reading z from slot i proves the quad moved along with the sprite's index, not just
            // the descendants entry.
            EXPECT_EQ(float(s->getTag()), m_batch->getTextureAtlas()->getQuads()[i].tl.vertices.z) << c.what;
        }
    }
}

TEST_F(BatchNodeTest, IndexQueriesAndInsertionFollowTheTree) {
    CCSprite* A = Sprite('A');
    CCSprite* B = Sprite('B');
    CCSprite* below = Sprite('a');
    CCSprite* above = Sprite('b');
    A->addChild(below, -1);
    A->addChild(above, 1);
    m_batch->addChild(A);
    m_batch->addChild(B);
    m_batch->visit();
    // The expected indices below depend on this order, so the test stops here if it differs.
    ASSERT_EQ("aAbB", Order());
    struct Case {
        const char* what;
        unsigned int got, expected;
    } cases[] = {
        {"highest under A", m_batch->highestAtlasIndexInChild(A), 2},
        {"lowest under A", m_batch->lowestAtlasIndexInChild(A), 0},
        {"B after A's subtree", m_batch->atlasIndexForChild(B, 0), 3},
        {"first child of the batch", m_batch->atlasIndexForChild(A, 0), 0},
        {"negative first child takes its parent's slot", m_batch->atlasIndexForChild(below, -1), 1},
        {"positive child after a negative one", m_batch->atlasIndexForChild(above, 1), 2},
        {"renumbering the whole batch ends after it", m_batch->rebuildIndexInOrder(nullptr, 0), 4},
    };
    // All the queries, including the renumbering, ran while the cases array was built, so each saw
    // the tree as "aAbB".
    for (const Case& c : cases) EXPECT_EQ(c.expected, c.got) << c.what;
    EXPECT_EQ("aAbB", Order());
    // Inserting at index 2 puts N between A and b; b and B shift up by one, and the atlas gains a
    // fifth quad.
    m_batch->insertChild(Sprite('N'), 2);
    EXPECT_EQ("aANbB", Order());
    EXPECT_EQ(5u, m_batch->getTextureAtlas()->getTotalQuads());
}

TEST_F(BatchNodeTest, RemovalShiftsTheIndicesAndReturnsToSelfRender) {
    CCSprite* a = Sprite('a');
    CCSprite* b = Sprite('b');
    CCSprite* c = Sprite('c');
    for (CCSprite* s : {a, b, c}) m_batch->addChild(s);
    // The extra reference keeps b alive through a removal with cleanup, so its reset state can be
    // read; it is dropped below.
    b->retain();
    m_batch->removeChild(b, true);
    EXPECT_EQ("ac", Order());
    // c moves down from index 2 to 1 to close the gap b left.
    EXPECT_EQ(1u, c->getAtlasIndex());
    EXPECT_EQ(nullptr, b->getBatchNode());
    EXPECT_EQ(kCCSpriteIndexNotInitialized, b->getAtlasIndex());
    EXPECT_EQ(2u, m_batch->getTextureAtlas()->getTotalQuads());
    b->release();
    // Index 0 is a, so only c remains.
    m_batch->removeChildAtIndex(0, true);
    EXPECT_EQ("c", Order());
    m_batch->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(0u, m_batch->getTextureAtlas()->getTotalQuads());
    EXPECT_EQ(0u, m_batch->getDescendants()->count());
}

TEST_F(BatchNodeTest, SpriteWithoutQuadJoinsByIndexAndLeavesTheAtlas) {
    // Tags are '0' + z and each sprite gets atlas index z; no quad is written, so the atlas stays
    // empty.
    for (unsigned z : {0u, 3u, 7u}) m_batch->addSpriteWithoutQuad(Sprite('0' + z), z, 0);
    EXPECT_EQ(0u, m_batch->getTextureAtlas()->getTotalQuads());
    m_batch->addSpriteWithoutQuad(Sprite('5'), 5, 0);
    std::string order;
    CCObject* o = nullptr;
    CCARRAY_FOREACH(m_batch->getDescendants(), o) {
        // Each entry contributes the digit of its atlas index, so "0357" shows sprite 5 placed
        // between 3 and 7.
        order += static_cast<char>('0' + static_cast<CCSprite*>(o)->getAtlasIndex());
    }
    EXPECT_EQ("0357", order);
    EXPECT_EQ(0u, m_batch->getTextureAtlas()->getTotalQuads());
}

TEST_F(BatchNodeTest, BadChildrenAndFullAtlasesAreRefused) {
    // Output is captured so that the refusal messages can be checked at the end.
    rztest::StdoutCapture out;
    m_batch->addChild(nullptr);
    m_batch->addChild(CCNode::create());
    EXPECT_EQ(0u, m_batch->getChildrenCount());
    CCSprite* parent = Sprite('p');
    m_batch->addChild(parent);
    // A non-sprite is refused under a batched sprite as well as under the batch node itself.
    parent->addChild(CCNode::create());
    EXPECT_EQ(0u, parent->getChildrenCount());
    // Growth stops at the atlas's limit: the quad is refused, not written past it.
    CCSprite* far = Sprite('f');
    // Index kMaxCapacity + 5 lies past any capacity the atlas may reach.
    m_batch->insertQuadFromSprite(far, CCTextureAtlas::kMaxCapacity + 5);
    // Only the quad of parent is left in the atlas.
    EXPECT_EQ(1u, m_batch->getTextureAtlas()->getTotalQuads());
    EXPECT_LE(m_batch->getTextureAtlas()->getCapacity(), CCTextureAtlas::kMaxCapacity);
    EXPECT_EQ(nullptr, far->getBatchNode());
    const std::string log = out.Take();
    EXPECT_NE(std::string::npos, log.find("is not a sprite")) << log;
    EXPECT_NE(std::string::npos, log.find("takes only sprites")) << log;
    EXPECT_NE(std::string::npos, log.find("insertQuadFromSprite")) << log;
}

TEST_F(BatchNodeTest, NodesNotInitialisedCopeAndDrawNothing) {
    // Made with new and never initialised, and one whose initialiser failed.
    CCSpriteBatchNode* fresh = new CCSpriteBatchNode();
    // initWithTexture with a null texture must fail; its log goes to a capture that is then thrown
    // away.
    CCSpriteBatchNode* failed = new CCSpriteBatchNode();
    {
        rztest::StdoutCapture out;
        EXPECT_FALSE(failed->initWithTexture(nullptr, 4));
    }
    // A sprite made with new and never initialised is also visited below and must not draw.
    CCSprite* bare = new CCSprite();
    // Every call on each node must do nothing beyond logging "not initialised": the sprite stays
    // unparented and unbound, and even after setTexture the node still has no atlas to grow.
    for (CCSpriteBatchNode* batch : {fresh, failed}) {
        rztest::StdoutCapture out;
        CCSprite* sprite = Sprite('s');
        batch->addChild(sprite);
        batch->addChild(sprite, 2, 3);
        EXPECT_EQ(0u, batch->getChildrenCount());
        EXPECT_EQ(nullptr, sprite->getParent());
        EXPECT_EQ(nullptr, batch->getTexture());
        batch->setTexture(m_texture);
        EXPECT_FALSE(batch->increaseAtlasCapacity());
        EXPECT_FALSE(batch->appendChild(sprite));
        batch->insertChild(sprite, 0);
        batch->insertQuadFromSprite(sprite, 0);
        batch->addSpriteWithoutQuad(sprite, 0, 1);
        EXPECT_EQ(nullptr, sprite->getBatchNode());
        batch->removeSpriteFromAtlas(sprite);
        batch->reorderChild(sprite, 4);
        batch->reorderBatch(true);
        batch->sortAllChildren();
        EXPECT_EQ(0u, batch->rebuildIndexInOrder(nullptr, 0));
        EXPECT_EQ(0u, batch->atlasIndexForChild(sprite, 0));
        batch->removeAllChildrenWithCleanup(true);
        EXPECT_NE(std::string::npos, out.Take().find("not initialised"));
    }
    // Drawn: nothing reaches GL.
    g_uNumberOfDraws = 0;
    for (CCNode* node : {static_cast<CCNode*>(fresh), static_cast<CCNode*>(failed), static_cast<CCNode*>(bare)}) {
        node->visit();
    }
    // None of the three visits issued a draw.
    EXPECT_EQ(0u, g_uNumberOfDraws);
    // These were made with new, so the test releases them itself.
    fresh->release();
    failed->release();
    bare->release();
}

TEST_F(BatchNodeTest, ColourOfAnUnplacedSpriteMarksItDirty) {
    CCSprite* s = Sprite('s');
    // Binding s to the batch without adding it leaves s with no atlas index, so there is no slot
    // for its colour.
    s->setBatchNode(m_batch);
    s->setDirty(false);
    s->setColor(ccc3(1, 2, 3));
    EXPECT_TRUE(s->isDirty());
    m_batch->addChild(Sprite('a'));
    CCSprite* placed = static_cast<CCSprite*>(m_batch->getChildren()->objectAtIndex(0));
    // With opacity-modify turned off, the colour is written to the quad as given, which keeps the
    // red check at 9.
    placed->setOpacityModifyRGB(false);
    placed->setColor(ccc3(9, 8, 7));
    // The placed sprite's new colour reaches slot 0 without a visit.
    EXPECT_EQ(9, m_batch->getTextureAtlas()->getQuads()[0].tl.colors.r);
    // s is unbound before teardown, since the batch never held it.
    s->setBatchNode(nullptr);
}

TEST_F(BatchNodeTest, SpritesOutlivingTheirBatchNodeDrawThemselves) {
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(m_texture, 0);
    batch->retain();
    // After the pool is popped the batch is held only by the retain above, so the release below is
    // what destroys it.
    CCPoolManager::sharedPoolManager()->pop();
    CCSprite* kept = Sprite('k');
    // kept is retained so that it outlives the batch node.
    kept->retain();
    batch->addChild(kept);
    batch->release();
    // The batch's destruction unbound kept from both the batch node and its atlas.
    EXPECT_EQ(nullptr, kept->getBatchNode());
    EXPECT_EQ(nullptr, kept->getTextureAtlas());
    // These setters must work on a sprite whose batch has gone and must not write to the destroyed
    // atlas.
    kept->setColor(ccc3(1, 2, 3));
    kept->setPosition(CCPoint(5, 5));
    kept->release();
}

TEST_F(BatchNodeTest, TransformSettersMarkBatchedSpritesDirty) {
    CCSprite* s = Sprite('s');
    CCSprite* child = Sprite('c');
    s->addChild(child);
    m_batch->addChild(s);
    // This visit clears the dirty flags that were set when the sprites were added.
    m_batch->visit();
    struct Case {
        const char* what;
        std::function<void(CCSprite*)> set;
    } cases[] = {
        {"position", [](CCSprite* x) { x->setPosition(CCPoint(1, 2)); }},
        {"scale", [](CCSprite* x) { x->setScale(2); }},
        {"scale x and y", [](CCSprite* x) { x->setScale(2, 3); }},
        {"rotation", [](CCSprite* x) { x->setRotation(30); }},
        {"skew", [](CCSprite* x) { x->setSkewX(5); }},
        {"vertex z", [](CCSprite* x) { x->setVertexZ(1); }},
        {"anchor", [](CCSprite* x) { x->setAnchorPoint(CCPoint(0, 0)); }},
        {"visible", [](CCSprite* x) { x->setVisible(false); }},
    };
    for (const Case& c : cases) {
        // Each case begins from a visit, so a dirty flag afterwards comes only from that case's
        // setter.
        m_batch->visit();
        ASSERT_FALSE(s->isDirty());
        c.set(s);
        EXPECT_TRUE(s->isDirty()) << c.what;
        // The child is flagged too, because its quad is computed through its parent's transform.
        EXPECT_TRUE(child->isDirty()) << c.what;
    }
    // The last case hid s, and this visit writes the quads that result.
    m_batch->visit();
    // Hidden with its parent: the child's quad collapses.
    const ccV3F_C4B_T2F_Quad q = m_batch->getTextureAtlas()->getQuads()[child->getAtlasIndex()];
    EXPECT_EQ(0, q.tr.vertices.x);
    EXPECT_EQ(0, q.tr.vertices.y);
}

TEST_F(BatchNodeTest, OneDrawCallShowsTheSpritesInZOrder) {
    std::string png = StripesPNG("rgb.png", 8, 8, {0xFF0000FF, 0x00FF00FF, 0x0000FFFF});
    CCSpriteBatchNode* batch = CCSpriteBatchNode::create(png.c_str());
    ASSERT_NE(nullptr, batch);
    CCTexture2D* tex = batch->getTexture();
    // Three overlapping squares: red, blue under red, green over blue.
    const struct {
        float x;
        int z;
        float u;
    } squares[] = {{20, 0, 0}, {40, 5, 8}, {28, -3, 16}};
    for (const auto& sq : squares) {
        // Each sprite takes an 8-wide rect at u = 0, 8 or 16, giving red, green and blue; at scale
        // 2 it covers 16 pixels centred on x.
        CCSprite* s = CCSprite::createWithTexture(tex, CCRect(sq.u, 0, 8, 8));
        s->setScale(2);
        s->setPosition(CCPoint(sq.x, 32));
        batch->addChild(s, sq.z);
    }
    glcount::reset();
    g_uNumberOfDraws = 0;
    batch->visit();
    // All three sprites go out in a single draw call, one glDrawElements.
    EXPECT_EQ(1u, g_uNumberOfDraws);
    EXPECT_EQ(1u, glcount::calls("glDrawElements"));
    // The red square spans x 12 to 28 and the blue square (z -3) spans 20 to 36, so x 24 shows red
    // on top.
    EXPECT_EQ(0xFF0000FFu, PixelAt(14, 32));  // red alone
    EXPECT_EQ(0xFF0000FFu, PixelAt(24, 32));  // red over blue
    EXPECT_EQ(0x0000FFFFu, PixelAt(30, 32));  // blue alone
    // The green square (z 5) spans 32 to 48, so at x 34 it covers blue, and at x 46 it stands
    // alone.
    EXPECT_EQ(0x00FF00FFu, PixelAt(34, 32));  // green over blue
    EXPECT_EQ(0x00FF00FFu, PixelAt(46, 32));  // green alone
    // x 50 lies beyond every square, so only the black clear colour shows.
    EXPECT_EQ(0x000000FFu, PixelAt(50, 32));
}

}  // namespace

// The quad atlas: its index pattern, every edit in a case table, range checks,
// resizing, and drawing read back with one draw call, through vertex array
// objects and a mapped buffer and through the plain GLES 2.0 path.
#include <functional>

#include "TextureFixtures.h"
#include "base/CCAutoreleasePool.h"
#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"

using namespace e2d;

namespace {

// A quad over (x, y, w, h) of one colour; vertices.z of every corner holds the tag.
ccV3F_C4B_T2F_Quad Quad(float tag, float x = 0, float y = 0, float w = 0, float h = 0, ccColor4B c = ccc4(0, 0, 0, 0)) {
    ccV3F_C4B_T2F_Quad q;
    q.tl = {vertex3(x, y + h, tag), c, tex2(0, 0)};
    q.bl = {vertex3(x, y, tag), c, tex2(0, 1)};
    q.tr = {vertex3(x + w, y + h, tag), c, tex2(1, 0)};
    q.br = {vertex3(x + w, y, tag), c, tex2(1, 1)};
    return q;
}

// Each test draws with a 1x1 white texture, so the colours read back come from the quads' vertex
// colours.
class TextureAtlasTest : public rztest::TextureGLTest {
protected:
    void SetUp() override {
        rztest::TextureGLTest::SetUp();
        // When the base fixture skipped the test, no texture is made; TearDown's CC_SAFE_RELEASE
        // then sees null.
        if (IsSkipped()) return;
        std::string white = rztest::RGBA(1, 255, 255, 255, 255);
        m_texture = new CCTexture2D();
        m_texture->initWithData(white.data(), kCCTexture2DPixelFormat_RGBA8888, 1, 1, CCSize(1, 1));
    }
    void TearDown() override {
        // The extension permissions are class-wide, so each test starts again with both allowed.
        CCTextureAtlas::allowGLExtensions(true, true);
        CC_SAFE_RELEASE(m_atlas);
        CC_SAFE_RELEASE(m_texture);
        rztest::TextureGLTest::TearDown();
    }
    // Any earlier atlas is released first, so only one atlas is alive and each case starts fresh.
    CCTextureAtlas* Make(unsigned capacity) {
        CC_SAFE_RELEASE(m_atlas);
        m_atlas = new CCTextureAtlas();
        EXPECT_TRUE(m_atlas->initWithTexture(m_texture, capacity));
        return m_atlas;
    }
    // The tags of the quads in use, as letters.
    std::string Tags() {
        std::string tags;
        for (unsigned i = 0; i < m_atlas->getTotalQuads(); ++i) {
            float tag = m_atlas->getQuads()[i].tl.vertices.z;
            tags += tag == 0 ? '.' : static_cast<char>('A' + static_cast<int>(tag) - 1);
        }
        return tags;
    }
    // Run before every draw below, so the position-texture-colour program and its built-in
    // uniforms are current.
    void UseAtlasProgram() {
        CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
        program->use();
        program->setUniformsForBuiltins();
    }
    CCTexture2D* m_texture = nullptr;
    CCTextureAtlas* m_atlas = nullptr;
};

}  // namespace

// Quad i uses vertices 4i to 4i+3 as the triangles (4i, 4i+1, 4i+2) and (4i+3, 4i+2, 4i+1). A new
// atlas starts dirty and empty, with its full capacity allocated.
TEST_F(TextureAtlasTest, IndicesFollowTheQuadPattern) {
    Make(3);
    const GLushort expected[] = {0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5, 8, 9, 10, 11, 10, 9};
    EXPECT_EQ(std::vector<GLushort>(expected, expected + 18),
              std::vector<GLushort>(m_atlas->getIndices(), m_atlas->getIndices() + 18));
    EXPECT_TRUE(m_atlas->isDirty());
    EXPECT_EQ(0u, m_atlas->getTotalQuads());
    EXPECT_EQ(3u, m_atlas->getCapacity());
}

// Every case starts from ABCDE in a capacity of 8. For example, insertQuadFromIndex(1, 4) lifts B
// out and puts it at 4, giving ACDEB. updateQuad at 7 grows the total to 8, leaving zeroed quads
// at 5 and 6. increaseTotalQuadsWith(4) would need 9 quads, so it is refused.
TEST_F(TextureAtlasTest, EditsMoveExactlyTheQuadsBetween) {
    struct Case {
        const char* what;
        std::function<void(CCTextureAtlas*)> edit;
        const char* tags;
    };
    // Tag 6 shows as 'F'.
    ccV3F_C4B_T2F_Quad f = Quad(6);
    const Case cases[] = {
        {"insertQuadFromIndex(1, 4)", [](CCTextureAtlas* a) { a->insertQuadFromIndex(1, 4); }, "ACDEB"},
        {"insertQuadFromIndex(4, 1)", [](CCTextureAtlas* a) { a->insertQuadFromIndex(4, 1); }, "AEBCD"},
        {"moveQuadsFromIndex(3, 2, 0)", [](CCTextureAtlas* a) { a->moveQuadsFromIndex(3, 2, 0); }, "DEABC"},
        {"moveQuadsFromIndex(0, 2, 3)", [](CCTextureAtlas* a) { a->moveQuadsFromIndex(0, 2, 3); }, "CDEAB"},
        {"insertQuad F at 1", [&](CCTextureAtlas* a) { a->insertQuad(&f, 1); }, "AFBCDE"},
        {"insertQuad F at the end", [&](CCTextureAtlas* a) { a->insertQuad(&f, 5); }, "ABCDEF"},
        {"removeQuadAtIndex(1)", [](CCTextureAtlas* a) { a->removeQuadAtIndex(1); }, "ACDE"},
        {"removeQuadAtIndex(4)", [](CCTextureAtlas* a) { a->removeQuadAtIndex(4); }, "ABCD"},
        {"removeQuadsAtIndex(1, 2)", [](CCTextureAtlas* a) { a->removeQuadsAtIndex(1, 2); }, "ADE"},
        {"updateQuad F at 7", [&](CCTextureAtlas* a) { a->updateQuad(&f, 7); }, "ABCDE..F"},
        {"fillWithEmptyQuadsFromIndex(1, 2)", [](CCTextureAtlas* a) { a->fillWithEmptyQuadsFromIndex(1, 2); }, "A..DE"},
        {"moveQuadsFromIndex(3, 5)", [](CCTextureAtlas* a) { a->moveQuadsFromIndex(3, 5); }, "ABCDE"},
        {"resizeCapacity(2)", [](CCTextureAtlas* a) { a->resizeCapacity(2); }, "AB"},
        {"increaseTotalQuadsWith(2)", [](CCTextureAtlas* a) { a->increaseTotalQuadsWith(2); }, "ABCDE.."},
        {"removeAllQuads", [](CCTextureAtlas* a) { a->removeAllQuads(); }, ""},
        // Out of range: reported and ignored.
        {"updateQuad at the capacity", [&](CCTextureAtlas* a) { a->updateQuad(&f, 8); }, "ABCDE"},
        {"insertQuad past the total", [&](CCTextureAtlas* a) { a->insertQuad(&f, 6); }, "ABCDE"},
        {"removeQuadAtIndex(5)", [](CCTextureAtlas* a) { a->removeQuadAtIndex(5); }, "ABCDE"},
        {"removeQuadsAtIndex(4, 2)", [](CCTextureAtlas* a) { a->removeQuadsAtIndex(4, 2); }, "ABCDE"},
        {"moveQuadsFromIndex(7, 2, 0)", [](CCTextureAtlas* a) { a->moveQuadsFromIndex(7, 2, 0); }, "ABCDE"},
        {"increaseTotalQuadsWith(4)", [](CCTextureAtlas* a) { a->increaseTotalQuadsWith(4); }, "ABCDE"},
        {"insertQuadFromIndex(0, 5)", [](CCTextureAtlas* a) { a->insertQuadFromIndex(0, 5); }, "ABCDE"},
    };
    for (const Case& c : cases) {
        // Writing indices 0 to 4 with updateQuad raises the total to 5.
        Make(8);
        for (int i = 0; i < 5; ++i) {
            ccV3F_C4B_T2F_Quad q = Quad(static_cast<float>(i + 1));
            m_atlas->updateQuad(&q, static_cast<unsigned>(i));
        }
        m_atlas->setDirty(false);
        c.edit(m_atlas);
        EXPECT_EQ(c.tags, Tags()) << c.what;
    }
    // A full atlas refuses one more quad.
    Make(1);
    m_atlas->insertQuad(&f, 0);
    m_atlas->insertQuad(&f, 0);
    EXPECT_EQ(1u, m_atlas->getTotalQuads());
}

// Resizing keeps the existing quads, zeroes the new ones and extends the index pattern. The
// largest capacity follows from GLushort indices: the last quad's fourth index, 4 * kMaxCapacity -
// 1, is 65535, so kMaxCapacity is 16384.
TEST_F(TextureAtlasTest, ResizeZeroesNewQuadsAndRefusesWhatIndicesCannotReach) {
    Make(2);
    ccV3F_C4B_T2F_Quad q = Quad(1, 1, 2, 3, 4, ccc4(1, 2, 3, 4));
    m_atlas->updateQuad(&q, 1);
    ASSERT_TRUE(m_atlas->resizeCapacity(4));
    EXPECT_EQ(2u, m_atlas->getTotalQuads());
    const ccV3F_C4B_T2F_Quad zero = {};
    EXPECT_EQ(0, memcmp(&zero, &m_atlas->getQuads()[2], sizeof(zero)));
    EXPECT_EQ(0, memcmp(&zero, &m_atlas->getQuads()[3], sizeof(zero)));
    EXPECT_EQ(15, m_atlas->getIndices()[3 * 6 + 3]);  // quad 3: 12 13 14 15 14 13

    EXPECT_FALSE(m_atlas->resizeCapacity(CCTextureAtlas::kMaxCapacity + 1));
    EXPECT_EQ(4u, m_atlas->getCapacity());
    ASSERT_TRUE(m_atlas->resizeCapacity(CCTextureAtlas::kMaxCapacity));
    EXPECT_EQ(65535, m_atlas->getIndices()[CCTextureAtlas::kMaxCapacity * 6 - 3]);
    // Shrinking to 0 drops every quad.
    ASSERT_TRUE(m_atlas->resizeCapacity(0));
    EXPECT_EQ(0u, m_atlas->getTotalQuads());

    CCTextureAtlas* tooLarge = new CCTextureAtlas();
    EXPECT_FALSE(tooLarge->initWithTexture(m_texture, CCTextureAtlas::kMaxCapacity + 1));
    tooLarge->release();
    // Where initWithTexture fails, createWithTexture returns null.
    EXPECT_EQ(nullptr, CCTextureAtlas::createWithTexture(m_texture, CCTextureAtlas::kMaxCapacity + 1));
}

// Three paths are tried: VAO with mapping, neither, and VAO alone. Make runs after
// allowGLExtensions, so the atlas takes the flags in force when it is made. The quads span x 4 to
// 11 and 20 to 27, so (14, 6) stays black.
TEST_F(TextureAtlasTest, DrawsEveryRunWithOneDrawCallOnBothPaths) {
    struct Path {
        bool vao, map;
    };
    for (Path path : {Path{true, true}, Path{false, false}, Path{true, false}}) {
        CCTextureAtlas::allowGLExtensions(path.vao, path.map);
        Make(4);
        EXPECT_EQ(path.vao, m_atlas->usesVAO());
        EXPECT_EQ(path.map, m_atlas->usesBufferMapping());
        ccV3F_C4B_T2F_Quad red = Quad(1, 4, 4, 8, 8, ccc4(255, 0, 0, 255));
        ccV3F_C4B_T2F_Quad green = Quad(2, 20, 4, 8, 8, ccc4(0, 255, 0, 255));
        m_atlas->updateQuad(&red, 0);
        m_atlas->updateQuad(&green, 1);

        glClear(GL_COLOR_BUFFER_BIT);
        glcount::reset();
        // The engine's draw counter is global, so it is zeroed before the draw it counts.
        g_uNumberOfDraws = 0;
        UseAtlasProgram();
        m_atlas->drawQuads();
        EXPECT_EQ(1u, glcount::calls("glDrawElements"));
        EXPECT_EQ(1u, g_uNumberOfDraws);
        EXPECT_FALSE(m_atlas->isDirty());
        EXPECT_EQ(0xFF0000FFu, PixelAt(6, 6)) << path.vao << path.map;
        EXPECT_EQ(0x00FF00FFu, PixelAt(22, 6)) << path.vao << path.map;
        EXPECT_EQ(0x000000FFu, PixelAt(14, 6));

        // A run drawn from its start: only the green quad.
        glClear(GL_COLOR_BUFFER_BIT);
        UseAtlasProgram();
        // Draws one quad starting at index 1, so red at (6, 6) is absent.
        m_atlas->drawNumberOfQuads(1, 1);
        EXPECT_EQ(0x000000FFu, PixelAt(6, 6));
        EXPECT_EQ(0x00FF00FFu, PixelAt(22, 6));

        // Nothing to draw: no GL call at all.
        glcount::reset();
        // Neither a count of zero nor an empty atlas reaches GL.
        m_atlas->drawNumberOfQuads(0);
        m_atlas->removeAllQuads();
        m_atlas->drawQuads();
        EXPECT_EQ(0u, glcount::total());
    }
}

// Drawing 1 quad uploads only that quad. The later draw of 2 must upload the second quad as well,
// or blue would be missing at (22, 6).
TEST_F(TextureAtlasTest, LargerRangeAfterAPartialUploadIsUploadedAgain) {
    Make(2);
    ccV3F_C4B_T2F_Quad red = Quad(1, 4, 4, 8, 8, ccc4(255, 0, 0, 255));
    ccV3F_C4B_T2F_Quad blue = Quad(2, 20, 4, 8, 8, ccc4(0, 0, 255, 255));
    m_atlas->updateQuad(&red, 0);
    m_atlas->updateQuad(&blue, 1);
    UseAtlasProgram();
    m_atlas->drawNumberOfQuads(1);  // uploads one quad
    glClear(GL_COLOR_BUFFER_BIT);
    UseAtlasProgram();
    m_atlas->drawNumberOfQuads(2);
    EXPECT_EQ(0x0000FFFFu, PixelAt(22, 6));

    // Quads written through getQuads reach the next draw.
    m_atlas->getQuads()[1].bl.colors = ccc4(0, 255, 0, 255);
    m_atlas->getQuads()[1].br.colors = ccc4(0, 255, 0, 255);
    m_atlas->getQuads()[1].tl.colors = ccc4(0, 255, 0, 255);
    m_atlas->getQuads()[1].tr.colors = ccc4(0, 255, 0, 255);
    glClear(GL_COLOR_BUFFER_BIT);
    UseAtlasProgram();
    m_atlas->drawQuads();
    EXPECT_EQ(0x00FF00FFu, PixelAt(22, 6));
    // Ranges past the capacity draw nothing.
    glcount::reset();
    // Start 1 plus count 2 is 3, past the capacity of 2, so nothing is drawn.
    m_atlas->drawNumberOfQuads(2, 1);
    EXPECT_EQ(0u, glcount::calls("glDrawElements"));
}

// The first atlas is made with both extensions allowed and the second with none. Drawing mapped,
// plain and then mapped again checks that switching between paths leaves each atlas drawing its
// own quad.
TEST_F(TextureAtlasTest, AtlasesOfBothPathsDrawSideBySide) {
    CCTextureAtlas* mapped = CCTextureAtlas::createWithTexture(m_texture, 1);
    CCTextureAtlas::allowGLExtensions(false, false);
    CCTextureAtlas* plain = CCTextureAtlas::createWithTexture(m_texture, 1);
    ASSERT_TRUE(mapped && plain);
    ccV3F_C4B_T2F_Quad red = Quad(1, 4, 4, 8, 8, ccc4(255, 0, 0, 255));
    ccV3F_C4B_T2F_Quad green = Quad(2, 20, 4, 8, 8, ccc4(0, 255, 0, 255));
    mapped->updateQuad(&red, 0);
    plain->updateQuad(&green, 0);
    UseAtlasProgram();
    mapped->drawQuads();
    plain->drawQuads();
    mapped->drawQuads();
    EXPECT_EQ(0xFF0000FFu, PixelAt(6, 6));
    EXPECT_EQ(0x00FF00FFu, PixelAt(22, 6));
    // Neither atlas is released directly; popping the pool ends both.
    CCPoolManager::sharedPoolManager()->pop();
}

// The atlas node and char-map label: cells chosen by the bytes of the text, growth
// of the atlas with longer texts, colour with opacity, the char-map file with its
// keys, refusals, nodes that were never initialised, and a label drawn and read
// back.
#include "../sprites/SpriteFixtures.h"
#include "EngineLogCapture.h"
#include "gl/ccGLStateCache.h"
#include "labels/CCLabelAtlas.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

using namespace e2d;
using rztest::Key;
using rztest::Plist;

namespace {

// Cells of 16 x 16 starting at '0'. A failed initialiser leaves the label to be deleted here;
// otherwise it is autoreleased.
CCLabelAtlas* MakeLabel(const char* text, CCTexture2D* texture) {
    CCLabelAtlas* label = new CCLabelAtlas();
    if (!label->initWithString(text, texture, 16, 16, '0')) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

class LabelTest : public rztest::SpriteGLTest {
protected:
    // A 256 x 256 texture with 16-pixel cells gives 16 cells per row and 16 per column.
    CCLabelAtlas* Label(const char* text) { return MakeLabel(text, Solid(256, 256, 255, 255, 255)); }
};

TEST_F(LabelTest, BytesSelectCellsFromTheStartCharacter) {
    // Cell index = byte - '0'. 'A' is 65 - 48 = 17, which is row 1 and column 1. The expectations
    // put space on row 15 and column 0, which is cell 240, the same as (32 - 48) taken modulo 256.
    CCLabelAtlas* label = Label("0A ");
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(16u, label->getItemsPerRow());
    EXPECT_EQ(16u, label->getItemsPerColumn());
    const ccV3F_C4B_T2F_Quad* q = label->getTextureAtlas()->getQuads();
    struct Case {
        int index;
        float left, top;
    } cases[] = {{0, 0, 0}, {1, 1 / 16.0f, 1 / 16.0f}, {2, 0, 15 / 16.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.left, q[c.index].tl.texCoords.u) << c.index;
        EXPECT_FLOAT_EQ(c.top, q[c.index].tl.texCoords.v) << c.index;
        EXPECT_FLOAT_EQ(c.left + 1 / 16.0f, q[c.index].br.texCoords.u) << c.index;
        EXPECT_FLOAT_EQ(c.top + 1 / 16.0f, q[c.index].br.texCoords.v) << c.index;
        // Quads sit side by side, 16 pixels apart, and their top edge is at the item height, 16.
        EXPECT_FLOAT_EQ(16.0f * c.index, q[c.index].bl.vertices.x);
        EXPECT_FLOAT_EQ(16, q[c.index].tl.vertices.y);
    }
}

TEST_F(LabelTest, LongerTextsGrowTheAtlasShorterOnesDrawLess) {
    CCLabelAtlas* label = Label("123");
    struct Case {
        const char* text;
        unsigned capacity, total, draw;
        float width;
    } cases[] = {{"12345", 5, 5, 5, 80}, {"12", 5, 5, 2, 32}, {"", 5, 5, 0, 0}};
    for (const Case& c : cases) {
        label->setString(c.text);
        EXPECT_EQ(c.capacity, label->getTextureAtlas()->getCapacity()) << c.text;
        EXPECT_EQ(c.total, label->getTextureAtlas()->getTotalQuads()) << c.text;
        EXPECT_EQ(c.draw, label->getQuadsToDraw()) << c.text;
        EXPECT_TRUE(label->getContentSize().equals(CCSize(c.width, 16))) << c.text;
        EXPECT_STREQ(c.text, label->getString());
    }
    // A null string is stored as empty.
    label->setString(nullptr);
    EXPECT_STREQ("", label->getString());
}

TEST_F(LabelTest, OpacityModifiesTheStoredColour) {
    CCLabelAtlas* label = Label("1");
    label->setOpacityModifyRGB(true);
    // With opacityModifyRGB on, the colour is stored scaled by the opacity: 255 * 128 / 255 = 128.
    label->setOpacity(128);
    label->setColor(ccWHITE);
    // The base class getter returns the scaled colour that was stored, while the label's own
    // getter returns the colour as it was set.
    EXPECT_TRUE(ccc3BEqual(ccc3(128, 128, 128), label->CCNodeRGBA::getColor()));
    EXPECT_TRUE(ccc3BEqual(ccWHITE, label->getColor()));
    label->setOpacityModifyRGB(false);
    EXPECT_TRUE(ccc3BEqual(ccWHITE, label->getColor()));
}

TEST_F(LabelTest, CharMapFilesNeedEveryKey) {
    UseResourceDelegate();
    // Two 16-wide stripes make a 32 x 16 page, and one is written beside each of the two plists
    // that name "digits.png".
    StripesPNG("fonts/digits.png", 16, 16, {0xFFFFFFFF, 0xFFFFFFFF});
    StripesPNG("digits.png", 16, 16, {0xFFFFFFFF, 0xFFFFFFFF});
    const std::string all = Key("version", "1") + Key("textureFilename", "digits.png") + Key("itemWidth", "16") +
                            Key("itemHeight", "16") + Key("firstChar", "48");
    Write("fonts/map.plist", Plist(all));
    Write("map.plist", Plist(all));
    struct Case {
        const char* file;
        std::string body;  // empty: use the file as written above
        bool ok;
    } cases[] = {
        {"fonts/map.plist", "", true},
        {"map.plist", "", true},
        {"nokey.plist",
         Plist(Key("version", "1") + Key("textureFilename", "digits.png") + Key("itemWidth", "16") +
               Key("itemHeight", "16")),
         false},
        {"zero.plist",
         Plist(Key("version", "1") + Key("textureFilename", "digits.png") + Key("itemWidth", "0") +
               Key("itemHeight", "16") + Key("firstChar", "48")),
         false},
        {"absent.plist", "", false},
    };
    for (const Case& c : cases) {
        // An empty body means the file written earlier is used, or no file at all for
        // "absent.plist".
        if (!c.body.empty()) Write(c.file, c.body);
        rztest::StdoutCapture out;
        CCLabelAtlas* label = CCLabelAtlas::create("01", c.file);
        // The log is taken only to keep it out of the test output.
        out.Take();
        EXPECT_EQ(c.ok, label != nullptr) << c.file;
        if (!label) continue;
        // 32 / 16 = 2 cells per row, and the quad for '1' is cell 1, which starts at u = 0.5.
        EXPECT_EQ(2u, label->getItemsPerRow()) << c.file;
        EXPECT_FLOAT_EQ(0.5f, label->getTextureAtlas()->getQuads()[1].tl.texCoords.u) << c.file;
    }
}

TEST_F(LabelTest, AtlasNodeNeedsAGridThatFits) {
    std::string png = StripesPNG("grid.png", 16, 16, {0xFFFFFFFF, 0xFFFFFFFF});
    struct Case {
        unsigned width, height;
        bool ok;
        unsigned perRow, perColumn;
    } cases[] = {{16, 16, true, 2, 1}, {8, 4, true, 4, 4},    {0, 16, false, 0, 0},
                 {16, 0, false, 0, 0}, {33, 16, false, 0, 0}, {16, 17, false, 0, 0}};
    for (const Case& c : cases) {
        rztest::StdoutCapture out;
        CCAtlasNode* node = CCAtlasNode::create(png.c_str(), c.width, c.height, 3);
        out.Take();
        // ASSERT stops the test here, because the checks below would dereference a null node.
        ASSERT_EQ(c.ok, node != nullptr) << c.width << " x " << c.height;
        if (!node) continue;
        EXPECT_EQ(c.perRow, node->getItemsPerRow());
        EXPECT_EQ(c.perColumn, node->getItemsPerColumn());
        EXPECT_EQ(3u, node->getQuadsToDraw());
        EXPECT_EQ(3u, node->getTextureAtlas()->getCapacity());
    }
}

TEST_F(LabelTest, NodesNotInitialisedCopeAndDrawNothing) {
    std::string png = StripesPNG("grid.png", 16, 16, {0xFFFFFFFF, 0xFFFFFFFF});
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(png.c_str());
    // Made with new and never initialised, and initialisers that failed part way.
    CCAtlasNode* fresh = new CCAtlasNode();
    CCAtlasNode* failed = new CCAtlasNode();
    CCLabelAtlas* label = new CCLabelAtlas();
    CCLabelAtlas* failedLabel = new CCLabelAtlas();
    rztest::StdoutCapture out;
    // Width 33 and height 17 do not fit the 32 x 16 page, so both initialisers fail part way.
    EXPECT_FALSE(failed->initWithTexture(texture, 33, 16, 3));
    EXPECT_FALSE(failedLabel->initWithString("12", texture, 16, 17, '0'));
    for (CCLabelAtlas* l : {label, failedLabel}) {
        l->setString("0101");
        l->updateAtlasValues();
        l->setColor(ccc3(1, 2, 3));
        l->setOpacity(9);
    }
    fresh->setTexture(texture);
    // A node never initialised keeps no texture, even when one is set.
    EXPECT_EQ(nullptr, fresh->getTexture());
    // The draw counter is zeroed so that only the visits below are counted.
    g_uNumberOfDraws = 0;
    for (CCNode* node : std::initializer_list<CCNode*>{fresh, failed, label, failedLabel}) node->visit();
    EXPECT_EQ(0u, g_uNumberOfDraws);
    EXPECT_NE(std::string::npos, out.Take().find("not initialised"));
    // These were made with new and never autoreleased, so each is released here.
    for (CCNode* node : std::initializer_list<CCNode*>{fresh, failed, label, failedLabel}) node->release();
}

TEST_F(LabelTest, TextureDecidesBlendingAndPremultiplication) {
    CCLabelAtlas* label = Label("1");
    CCTexture2D* straight = Solid(256, 256, 1, 2, 3);
    ASSERT_FALSE(straight->hasPremultipliedAlpha());
    // Setting a texture without premultiplied alpha replaces the earlier premultiplied blend with
    // GL_SRC_ALPHA as its source, and switches opacityModifyRGB off.
    label->setBlendFunc(kCCBlendFuncPremultiplied);
    label->setTexture(straight);
    EXPECT_EQ(straight, label->getTexture());
    EXPECT_EQ(static_cast<GLenum>(GL_SRC_ALPHA), label->getBlendFunc().src);
    EXPECT_FALSE(label->isOpacityModifyRGB());
}

TEST_F(LabelTest, DrawnLabelShowsItsCellsInItsColour) {
    // Cell 0 white, cell 1 transparent, in a 32 x 16 char map.
    std::string png = StripesPNG("cells.png", 16, 16, {0xFFFFFFFF, 0x00000000});
    // "010" puts white, clear and white cells at x 0-16, 16-32 and 32-48, each 16 high.
    CCLabelAtlas* label = CCLabelAtlas::create("010", png.c_str(), 16, 16, '0');
    ASSERT_NE(nullptr, label);
    label->setColor(ccc3(255, 0, 0));
    glcount::reset();
    label->visit();
    // The whole label is drawn with one element draw call.
    EXPECT_EQ(1u, glcount::calls("glDrawElements"));
    EXPECT_EQ(0xFF0000FFu, PixelAt(8, 8));
    // Shifting out the alpha byte leaves the RGB of the clear cell, which must be black.
    EXPECT_EQ(0u, PixelAt(24, 8) >> 8);
    EXPECT_EQ(0xFF0000FFu, PixelAt(40, 8));
    // y = 20 is above the 16-pixel label, so the frame stays black there.
    EXPECT_EQ(0x000000FFu, PixelAt(8, 20));
}

}  // namespace

// The TrueType label: the default font standing in for the given one, the
// alignment each creator uses, setters that re-render only on a change, the font
// record in pixels, sizes out of range, the style children, and ink where the
// alignment puts it.
#include <cmath>
#include <limits>

#include "EngineLogCapture.h"
#include "LabelFixtures.h"
#include "labels/CCLabelTTF.h"
#include "sprites/CCSpriteBatchNode.h"
#include "textures/ccFontDefinition.h"

using namespace e2d;

namespace {

// Opens the protected prepareTextDefinition to the tests through a using-declaration.
class ProbeLabel : public CCLabelTTF {
public:
    using CCLabelTTF::prepareTextDefinition;
};

class LabelTTFTest : public rztest::LabelGLTest {
protected:
    // Columns holding ink of the frame drawn, in rows y0 to y1.
    static std::pair<int, int> InkColumns(int y0, int y1) {
        // left and right stay -1 when no column in the rows holds ink.
        int left = -1, right = -1;
        for (int x = 0; x < kWidth; ++x) {
            for (int y = y0; y <= y1; ++y) {
                // The mask drops the alpha byte, so only RGB counts as ink.
                if ((PixelAt(x, y) & 0xFFFFFF00u) == 0) continue;
                if (left < 0) left = x;
                right = x;
                break;
            }
        }
        return {left, right};
    }
};

TEST_F(LabelTTFTest, DefaultFontStandsInAndCreatorsAlignDifferently) {
    // The test expects both the name and the size given to be replaced by the defaults: the
    // fixture's "DejaVuSans" and 12.
    CCLabelTTF* created = CCLabelTTF::create("x", "Some Font", 30);
    EXPECT_STREQ("DejaVuSans", created->getFontName());
    EXPECT_EQ(12, created->getFontSize());
    EXPECT_EQ(kCCTextAlignmentCenter, created->getHorizontalAlignment());
    EXPECT_EQ(kCCVerticalTextAlignmentTop, created->getVerticalAlignment());
    CCLabelTTF* inited = new CCLabelTTF();
    ASSERT_TRUE(inited->initWithString("x", "Some Font", 30));
    // initWithString keeps left alignment, while create centres the text.
    EXPECT_EQ(kCCTextAlignmentLeft, inited->getHorizontalAlignment());
    inited->release();

    CCLabelTTF::setDefaultFontSize(20);
    EXPECT_EQ(20, CCLabelTTF::create("y", "", 8)->getFontSize());
    // Changing the default size affects only labels made afterwards.
    EXPECT_EQ(12, created->getFontSize());

    CCLabelTTF::setDefaultFontName("DejaVuSerif");
    created->setFontName("DejaVuSans");  // the current name: nothing happens
    EXPECT_STREQ("DejaVuSans", created->getFontName());
    // A name that differs from the current one is again replaced, now by the new default
    // "DejaVuSerif".
    created->setFontName("Another");
    EXPECT_STREQ("DejaVuSerif", created->getFontName());
}

TEST_F(LabelTTFTest, SettersRenderOnlyARealChangeWithText) {
    CCLabelTTF* label = CCLabelTTF::create("", "", 0);
    CCTexture2D* blank = label->getTexture();
    label->setFontSize(18);
    label->setDimensions(CCSize(30, 20));
    // With empty text the size and dimension setters leave the blank texture in place.
    EXPECT_EQ(blank, label->getTexture());
    EXPECT_EQ(18, label->getFontSize());
    label->setString("abc");
    CCTexture2D* rendered = label->getTexture();
    EXPECT_NE(blank, rendered);
    // The content width follows the set dimensions, 30, rather than the text.
    EXPECT_EQ(30, label->getContentSize().width);
    label->setString("abc");
    label->setFontSize(18);
    label->setHorizontalAlignment(kCCTextAlignmentCenter);
    // Setting the same string, the same size and the centring that create already chose keeps the
    // rendered texture.
    EXPECT_EQ(rendered, label->getTexture());
    label->setHorizontalAlignment(kCCTextAlignmentRight);
    EXPECT_NE(rendered, label->getTexture());
    label->setString(nullptr);
    EXPECT_STREQ("", label->getString());
}

TEST_F(LabelTTFTest, FontRecordIsInPixels) {
    // At content scale 2, size 12.7 becomes 25 pixels and dimensions of 100 x 40 become 200 x 80.
    CCDirector::sharedDirector()->setContentScaleFactor(2);
    ProbeLabel* label = new ProbeLabel();
    label->initWithString("a", "", 0, CCSize(100, 40), kCCTextAlignmentRight, kCCVerticalTextAlignmentBottom);
    label->setFontSize(12.7f);
    _ccFontDefinition def = label->prepareTextDefinition();
    EXPECT_EQ(25, def.m_fontSize);
    EXPECT_TRUE(def.m_dimensions.equals(CCSize(200, 80)));
    EXPECT_EQ(kCCTextAlignmentRight, def.m_alignment);
    EXPECT_EQ(kCCVerticalTextAlignmentBottom, def.m_vertAlignment);
    EXPECT_TRUE(ccc3BEqual(ccWHITE, def.m_fontFillColor));
    EXPECT_FALSE(def.m_shadow.m_shadowEnabled);
    EXPECT_FALSE(def.m_stroke.m_strokeEnabled);
    label->release();
}

TEST_F(LabelTTFTest, FontSizesOutOfRangeAreClampedOrRefused) {
    ProbeLabel* label = new ProbeLabel();
    label->initWithString("", "", 0);
    label->setFontSize(20);
    const struct {
        float size;
        float kept;
        int pixels;
    } cases[] = {
        {std::nanf(""), 20, 20},
        {1e30f, CCLabelTTF::kMaxFontSize, 1024},
        {-std::numeric_limits<float>::infinity(), 0, 0},
        {std::numeric_limits<float>::infinity(), CCLabelTTF::kMaxFontSize, 1024},
        {30, 30, 30},
    };
    for (const auto& c : cases) {
        rztest::StdoutCapture capture;
        label->setFontSize(c.size);
        const std::string out = capture.Take();
        EXPECT_EQ(c.kept, label->getFontSize()) << c.size;
        EXPECT_EQ(c.pixels, label->prepareTextDefinition().m_fontSize) << c.size;
        // Every case except the valid 30 logs a line that names CCLabelTTF::setFontSize.
        EXPECT_EQ(c.size != 30, out.find("CCLabelTTF::setFontSize") != std::string::npos) << c.size << out;
    }
    label->setString("A");
    label->setFontSize(1e30f);
    // A clamped size still renders a texture.
    EXPECT_NE(nullptr, label->getTexture());
    label->release();
}

TEST_F(LabelTTFTest, StylesAddTheirChildBehindTheText) {
    CCLabelTTF* label = CCLabelTTF::create("Ab", "", 0);
    struct Case {
        int style;
        unsigned children;       // of the label
        unsigned grandchildren;  // of the style child
    } cases[] = {{kCCLabelTTFStyleShadow, 1, 0}, {kCCLabelTTFStyleOutline, 1, 8}, {0, 0, 0}, {3, 0, 0}};
    for (const Case& c : cases) {
        label->setStyle(c.style, ccc3(1, 2, 3));
        EXPECT_EQ(c.style, label->getStyle());
        EXPECT_EQ(c.children, label->getChildrenCount()) << c.style;
        CCNode* child = label->getChildByTag(kCCLabelTTFStyleTag);
        if (c.children == 0) continue;
        ASSERT_NE(nullptr, child);
        // Z order -1 puts the style child behind the text.
        EXPECT_EQ(-1, child->getZOrder());
        EXPECT_EQ(c.grandchildren, child->getChildrenCount()) << c.style;
    }
    label->setStyle(kCCLabelTTFStyleShadow, ccc3(1, 2, 3));
    CCSprite* shadow = static_cast<CCSprite*>(label->getChildByTag(kCCLabelTTFStyleTag));
    // The shadow sits 2 right and 2 down, tinted with the colour given.
    EXPECT_TRUE(shadow->getPosition().equals(CCPoint(2, -2)));
    EXPECT_TRUE(ccc3BEqual(ccc3(1, 2, 3), shadow->getColor()));
    label->setString("Other");
    CCNode* rebuilt = label->getChildByTag(kCCLabelTTFStyleTag);
    ASSERT_NE(nullptr, rebuilt);
    // Re-rendering for new text rebuilds the style child on the label's new texture.
    EXPECT_EQ(label->getTexture(), static_cast<CCSprite*>(rebuilt)->getTexture());
    label->setString("");
    // With empty text the style child is removed.
    EXPECT_EQ(0u, label->getChildrenCount());
}

TEST_F(LabelTTFTest, InkFollowsTheAlignment) {
    struct Case {
        CCTextAlignment alignment;
        int minLeft, maxRight;
    } cases[] = {{kCCTextAlignmentLeft, 0, 24}, {kCCTextAlignmentCenter, 20, 44}, {kCCTextAlignmentRight, 40, 63}};
    for (const Case& c : cases) {
        CCLabelTTF* label = CCLabelTTF::create("ii", "", 0, CCSize(64, 20), c.alignment);
        label->setAnchorPoint(CCPointZero);
        // The label's 20-pixel-high box covers rows 20 to 40, which InkColumns scans.
        label->setPosition(CCPoint(0, 20));
        PixelProjectionOnBlack();  // the director made by the label set its own
        label->visit();
        std::pair<int, int> ink = InkColumns(20, 40);
        EXPECT_GE(ink.first, c.minLeft) << c.alignment;
        EXPECT_LE(ink.second, c.maxRight) << c.alignment;
        EXPECT_GT(ink.second, ink.first) << c.alignment;
    }
}

}  // namespace

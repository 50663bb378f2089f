// The stock class loaders on real nodes: for each class a record of properties, with
// the names the loader applies, those it takes silently, those it passes up to the
// base (custom or unexpected), and the registration order of the default library.
#include <gtest/gtest.h>

#include <functional>

#include "../sprites/SpriteFixtures.h"
#include "EngineLogCapture.h"
#include "base/CCString.h"
#include "ccb/CCBFileWriter.h"
#include "ccb/CCBProbe.h"
#include "ccb/CCBSampleDocuments.h"
#include "ccb/CCBTypes.h"
#include "ccb/CCBValue.h"
#include "ccb/CCNodeLoader.h"
#include "ccb/CCNodeLoaderLibrary.h"
#include "gui/CCControlButton.h"
#include "gui/CCScale9Sprite.h"
#include "gui/CCScrollView.h"
#include "labels/CCLabelBMFont.h"
#include "labels/CCLabelTTF.h"
#include "layers/CCLayerColor.h"
#include "menus/CCMenu.h"
#include "menus/CCMenuItem.h"
#include "particles/CCParticleSystemQuad.h"

using namespace e2d;
using namespace e2d::extension;
using rztest::CCBFileWriter;

namespace {

// One property record: its type, its name and a writer for its value, which is called after the
// property head has been written.
struct Prop {
    uint32_t type;
    std::string name;
    std::function<void(CCBFileWriter&)> value;
};

// A document of one root record of the class with the properties.
std::vector<uint8_t> recordOf(const std::string& className, const std::vector<Prop>& props) {
    // The record order is fixed: timelines, node head, animated count, property counts, each
    // property's head and value, then the child count. finish() returns the bytes.
    CCBFileWriter w;
    rztest::writeNoTimelines(w);
    w.writeNodeHead(className);
    w.writeUInt(0);  // no animated properties
    w.writePropertyCounts(uint32_t(props.size()));
    for (const Prop& p : props) {
        w.writePropertyHead(p.type, p.name);
        p.value(w);
    }
    w.writeUInt(0);  // no children
    return w.finish();
}

// Each helper pairs one property type with the writer call for its value. The lambdas capture by
// value and the name becomes a std::string, so a Prop outlives the arguments it was made from.
Prop boolProp(const char* name, bool b) {
    return {kCCBPropTypeCheck, name, [b](CCBFileWriter& w) { w.writeBool(b); }};
}
Prop byteProp(const char* name, uint8_t b) {
    return {kCCBPropTypeByte, name, [b](CCBFileWriter& w) { w.writeByte(b); }};
}
Prop floatProp(const char* name, float f) {
    return {kCCBPropTypeFloat, name, [f](CCBFileWriter& w) { w.writeFloat(f); }};
}
Prop color3(const char* name, uint8_t r, uint8_t g, uint8_t b) {
    return {kCCBPropTypeColor3, name, [=](CCBFileWriter& w) { w.writeColor3(r, g, b); }};
}
Prop blend(const char* name, uint32_t src, uint32_t dst) {
    return {kCCBPropTypeBlendmode, name, [=](CCBFileWriter& w) { w.writeBlendFunc(src, dst); }};
}
Prop sizeProp(const char* name, float wd, float ht) {
    return {kCCBPropTypeSize, name, [=](CCBFileWriter& w) { w.writeSize(wd, ht, 0); }};
}
Prop pointProp(const char* name, float x, float y) {
    return {kCCBPropTypePoint, name, [=](CCBFileWriter& w) { w.writePoint(x, y); }};
}
Prop textProp(uint32_t type, const char* name, const char* text) {
    return {type, name, [=](CCBFileWriter& w) { w.writeCachedString(text); }};
}
Prop labeled(const char* name, int value) {
    return {kCCBPropTypeIntegerLabeled, name, [=](CCBFileWriter& w) { w.writeInteger(value); }};
}
// A sprite frame that names a sheet and a frame that are not there, to see what each loader does
// with an unresolved image.
Prop missingFrame(const char* name) {
    return {kCCBPropTypeSpriteFrame, name, [](CCBFileWriter& w) { w.writeSpriteFrame("missing.plist", "no such frame"); }};
}

// The full log line the reader prints for a name no loader takes; the cases list only the bare
// names.
std::string unexpected(const std::string& name) { return "Engine: Unexpected property: '" + name + "'!"; }

// One class to load: its properties, the names expected in the unexpected-property log, and a
// check that is given the root node and the loader's custom properties.
struct LoaderCase {
    const char* szClass;
    std::vector<Prop> props;
    std::vector<std::string> unexpectedNames;  // in the order they are logged
    std::function<void(CCNode*, CCDictionary*)> check;
};

class ClassLoaderTest : public rztest::SpriteGLTest {
protected:
    // Each case gets a new default library, so the custom properties it checks come from this case
    // alone. The pool scope holds the autoreleased objects of this one run.
    void Run(const LoaderCase& c) {
        SCOPED_TRACE(c.szClass);
        rztest::PoolScope pool;
        CCNodeLoaderLibrary* pLibrary = CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary();
        CCBReader* pReader = rztest::readerWith(pLibrary);
        rztest::StdoutCapture capture;
        // The document is read with 320 by 480 as the size while stdout is captured, so every line
        // the loaders print is caught.
        CCNode* pRoot = pReader->readNodeGraphFromData(rztest::dataOf(recordOf(c.szClass, c.props)), nullptr,
                                                       CCSize(320, 480));
        std::vector<std::string> log;
        // Only the unexpected-property lines are kept, in the order they were printed, so other
        // output from the loaders does not fail the case.
        for (const std::string& line : capture.TakeLines())
            if (line.find("Unexpected property") != std::string::npos) log.push_back(line);
        // A failed ASSERT returns from Run alone, and the test's loop goes on to the next case.
        ASSERT_NE(nullptr, pRoot);
        std::vector<std::string> expected;
        for (const std::string& name : c.unexpectedNames) expected.push_back(unexpected(name));
        EXPECT_EQ(expected, log);
        // The check gets the dictionary of the loader registered under the case's class name;
        // properties passed up as custom end there.
        c.check(pRoot, pLibrary->getCCNodeLoader(c.szClass)->getCustomProperties());
    }
};

// Both the layer and the colour layer take their switches and colour values without a log line;
// the checks read back a few of the values written.
TEST_F(ClassLoaderTest, LayerFamily) {
    const LoaderCase cases[] = {
        {"CCLayer",
         {boolProp("isTouchEnabled", true), boolProp("isAccelerometerEnabled", true),
          boolProp("isMouseEnabled", true), boolProp("isKeyboardEnabled", true)},
         {},
         [](CCNode* n, CCDictionary*) {
             CCLayer* l = dynamic_cast<CCLayer*>(n);
             ASSERT_NE(nullptr, l);
             EXPECT_TRUE(l->isTouchEnabled());
             EXPECT_TRUE(l->isAccelerometerEnabled());
         }},
        {"CCLayerColor",
         {color3("color", 10, 20, 30), byteProp("opacity", 40), blend("blendFunc", 1, 0),
          boolProp("isTouchEnabled", true)},
         {},
         [](CCNode* n, CCDictionary*) {
             CCLayerColor* l = dynamic_cast<CCLayerColor*>(n);
             ASSERT_NE(nullptr, l);
             EXPECT_EQ(20, l->getColor().g);
             EXPECT_EQ(40, l->getOpacity());
             EXPECT_EQ(0u, l->getBlendFunc().dst);
             EXPECT_TRUE(l->isTouchEnabled());
         }},
        // Not a colour layer's loader: "color" and "opacity" are no names of it.
        {"CCLayerGradient",
         {color3("color", 1, 2, 3), color3("startColor", 200, 0, 0), color3("endColor", 0, 0, 200),
          byteProp("opacity", 9), byteProp("startOpacity", 100), byteProp("endOpacity", 50),
          pointProp("vector", 1, 0), blend("blendFunc", 1, 1)},
         {"color", "opacity"},
         [](CCNode* n, CCDictionary*) {
             CCLayerGradient* l = dynamic_cast<CCLayerGradient*>(n);
             ASSERT_NE(nullptr, l);
             EXPECT_EQ(200, l->getStartColor().r);
             EXPECT_EQ(200, l->getEndColor().b);
             EXPECT_EQ(100, l->getStartOpacity());
             EXPECT_EQ(1, l->getVector().x);
             EXPECT_EQ(1u, l->getBlendFunc().dst);
         }},
        {"CCMenu",
         {boolProp("isTouchEnabled", false)},
         {},
         [](CCNode* n, CCDictionary*) {
             // The record writes no children, so the menu has none, and the touch switch written
             // as false reads back false.
             CCMenu* m = dynamic_cast<CCMenu*>(n);
             ASSERT_NE(nullptr, m);
             EXPECT_EQ(0u, m->getChildrenCount());
             EXPECT_FALSE(m->isTouchEnabled());
         }},
    };
    for (const LoaderCase& c : cases) Run(c);
}

// A sprite takes flip, colour, opacity and blending even after a missing frame, and logs only
// tint. Flip is written as true for x and false for y.
TEST_F(ClassLoaderTest, SpriteAndLabelFamilies) {
    const LoaderCase cases[] = {
        {"CCSprite",
         {missingFrame("displayFrame"),
          {kCCBPropTypeFlip, "flip", [](CCBFileWriter& w) { w.writeFlip(true, false); }},
          color3("color", 255, 0, 0), byteProp("opacity", 128), blend("blendFunc", 770, 1),
          color3("tint", 1, 1, 1)},
         {"tint"},
         [](CCNode* n, CCDictionary*) {
             CCSprite* s = dynamic_cast<CCSprite*>(n);
             ASSERT_NE(nullptr, s);
             EXPECT_TRUE(s->isFlipX());
             EXPECT_FALSE(s->isFlipY());
             EXPECT_EQ(0, s->getColor().g);
             EXPECT_EQ(128, s->getOpacity());
             EXPECT_EQ(770u, s->getBlendFunc().src);
         }},
        {"CCLabelBMFont",
         {textProp(kCCBPropTypeText, "string", "Hi"), color3("color", 0, 255, 0), byteProp("opacity", 7)},
         {},
         [](CCNode* n, CCDictionary*) {
             CCLabelBMFont* l = dynamic_cast<CCLabelBMFont*>(n);
             ASSERT_NE(nullptr, l);
             EXPECT_STREQ("Hi", l->getString());
             EXPECT_EQ(7, l->getOpacity());
         }},
        {"CCLabelTTF",
         {textProp(kCCBPropTypeFontTTF, "fontName", "Arial"), textProp(kCCBPropTypeText, "string", "Gold"),
          {kCCBPropTypeFloatScale, "fontSize", [](CCBFileWriter& w) { w.writeFloatScale(20, 0); }},
          labeled("horizontalAlignment", 1), labeled("verticalAlignment", 2), labeled("direction", 1),
          sizeProp("dimensions", 80, 30)},
         {"direction"},
         [](CCNode* n, CCDictionary*) {
             CCLabelTTF* l = dynamic_cast<CCLabelTTF*>(n);
             ASSERT_NE(nullptr, l);
             // The expected font name is whatever a fresh label stores for "Arial", so the
             // comparison does not depend on how the name is kept.
             CCLabelTTF* pReference = CCLabelTTF::create();
             pReference->setFontName("Arial");
             EXPECT_STREQ(pReference->getFontName(), l->getFontName());
             EXPECT_STREQ("Gold", l->getString());
             EXPECT_EQ(20, l->getFontSize());
             // Written as 1 and 2, the alignments read back as center and bottom. Direction is no
             // name of this loader and is logged.
             EXPECT_EQ(kCCTextAlignmentCenter, l->getHorizontalAlignment());
             EXPECT_EQ(kCCVerticalTextAlignmentBottom, l->getVerticalAlignment());
             EXPECT_EQ(80, l->getDimensions().width);
         }},
        // An alignment no label has (a damaged file) leaves the label's own.
        {"CCLabelTTF",
         {labeled("horizontalAlignment", 7), labeled("verticalAlignment", -1)},
         {},
         [](CCNode* n, CCDictionary*) {
             CCLabelTTF* l = dynamic_cast<CCLabelTTF*>(n);
             ASSERT_NE(nullptr, l);
             // Left and top are the label's own alignments, left in place by the out-of-range 7
             // and -1.
             EXPECT_EQ(kCCTextAlignmentLeft, l->getHorizontalAlignment());
             EXPECT_EQ(kCCVerticalTextAlignmentTop, l->getVerticalAlignment());
         }},
        // The content size follows the preferred size alone; blending is taken silently.
        // (No frame here: a new frame rebuilds the parts, whose preferred size is the
        // image's.)
        {"CCScale9Sprite",
         {missingFrame("spriteFrame"), sizeProp("contentSize", 100, 40), sizeProp("preferedSize", 120, 50),
          floatProp("insetLeft", 4), floatProp("insetTop", 3), floatProp("insetRight", 2), floatProp("insetBottom", 1),
          blend("blendFunc", 1, 1), color3("color", 0, 0, 9), byteProp("opacity", 99)},
         {},
         [](CCNode* n, CCDictionary*) {
             CCScale9Sprite* s = dynamic_cast<CCScale9Sprite*>(n);
             ASSERT_NE(nullptr, s);
             // Width 120 and height 50 come from the preferred size; the content size of 100 by 40
             // written before it is not kept.
             EXPECT_EQ(120, s->getPreferredSize().width);
             EXPECT_EQ(50, s->getContentSize().height);
             EXPECT_EQ(4, s->getInsetLeft());
             EXPECT_EQ(1, s->getInsetBottom());
             // Colour and opacity are its names (nothing unexpected), though a sprite
             // without an image keeps neither.
         }},
    };
    for (const LoaderCase& c : cases) Run(c);
}

TEST_F(ClassLoaderTest, ItemsControlsViewsAndParticles) {
    const LoaderCase cases[] = {
        // A missing frame leaves the image unset; an unresolved block leaves no target.
        {"CCMenuItemImage",
         {missingFrame("selectedSpriteFrame"),
          {kCCBPropTypeBlock, "block", [](CCBFileWriter& w) { w.writeBlock("onTap", kCCBTargetTypeOwner); }},
          boolProp("isEnabled", false)},
         {},
         [](CCNode* n, CCDictionary*) {
             CCMenuItemImage* i = dynamic_cast<CCMenuItemImage*>(n);
             ASSERT_NE(nullptr, i);
             EXPECT_EQ(nullptr, i->getSelectedImage());
             EXPECT_FALSE(i->isEnabled());
             i->activate();  // nothing to call
         }},
        // Suffixes 1, 2, 3 are the normal, highlighted and disabled states; 4 is none.
        {"CCControlButton",
         {textProp(kCCBPropTypeString, "title|1", "Go"), textProp(kCCBPropTypeString, "title|2", "OK"),
          textProp(kCCBPropTypeString, "title|4", "Four"), textProp(kCCBPropTypeString, "title|", "Bare"),
          color3("titleColor|3", 1, 2, 3),
          {kCCBPropTypeFloatScale, "titleTTFSize|1", [](CCBFileWriter& w) { w.writeFloatScale(18, 0); }},
          boolProp("zoomOnTouchDown", false), boolProp("enabled", false), boolProp("selected", true),
          pointProp("labelAnchorPoint", 0, 1), sizeProp("preferedSize", 90, 30)},
         {},
         [](CCNode* n, CCDictionary* custom) {
             // The button's switches, anchor and preferred size are all read back from what the
             // record wrote, as the checks below show.
             CCControlButton* b = dynamic_cast<CCControlButton*>(n);
             ASSERT_NE(nullptr, b);
             EXPECT_STREQ("Go", b->getTitleForState(CCControlStateNormal)->getCString());
             EXPECT_STREQ("OK", b->getTitleForState(CCControlStateHighlighted)->getCString());
             EXPECT_EQ(3, b->getTitleColorForState(CCControlStateDisabled).b);
             EXPECT_EQ(18, b->getTitleTTFSizeForState(CCControlStateNormal));
             EXPECT_FALSE(b->getZoomOnTouchDown());
             EXPECT_FALSE(b->isEnabled());
             EXPECT_TRUE(b->isSelected());
             EXPECT_EQ(1, b->getLabelAnchorPoint().y);
             EXPECT_EQ(90, b->getPreferredSize().width);
             // Titles with suffix 4 and with an empty suffix match no state, so they land in the
             // custom dictionary rather than in the log.
             ASSERT_NE(nullptr, custom);
             CCBValue* pFour = dynamic_cast<CCBValue*>(custom->objectForKey("title|4"));
             ASSERT_NE(nullptr, pFour);
             EXPECT_STREQ("Four", pFour->getStringValue());
             EXPECT_NE(nullptr, custom->objectForKey("title|"));
         }},
        // "contentSize" is the view size.
        {"CCScrollView",
         {sizeProp("contentSize", 320, 200), boolProp("bounces", false), boolProp("clipsToBounds", false),
          labeled("direction", 1), labeled("direction", 9)},
         {},
         [](CCNode* n, CCDictionary*) {
             // Two direction records, 1 and then 9, leave the view vertical, and neither is logged
             // as unexpected.
             CCScrollView* v = dynamic_cast<CCScrollView*>(n);
             ASSERT_NE(nullptr, v);
             EXPECT_EQ(320, v->getViewSize().width);
             EXPECT_EQ(200, v->getViewSize().height);
             EXPECT_FALSE(v->isBounceable());
             EXPECT_FALSE(v->isClippingToBounds());
             EXPECT_EQ(kCCScrollViewDirectionVertical, v->getDirection());
         }},
        // Pairs go to the value and variance setters; an unknown Float is custom.
        {"CCParticleSystemQuad",
         {{kCCBPropTypeFloatVar, "life", [](CCBFileWriter& w) { w.writeFloatVar(2, 0.5f); }},
          {kCCBPropTypeFloatVar, "speed", [](CCBFileWriter& w) { w.writeFloatVar(30, 3); }},
          {kCCBPropTypeInteger, "totalParticles", [](CCBFileWriter& w) { w.writeInteger(50); }},
          {kCCBPropTypeInteger, "totalParticles", [](CCBFileWriter& w) { w.writeInteger(-5); }},
          floatProp("emissionRate", 10), floatProp("glow", 0.25f), labeled("emitterMode", 0),
          pointProp("gravity", 0, -10),
          {kCCBPropTypeColor4FVar, "startColor",
           [](CCBFileWriter& w) { w.writeColor4FVar({1, 0.5f, 0, 1}, {0, 0, 0.25f, 0}); }},
          blend("blendFunc", 770, 1)},
         {},
         [](CCNode* n, CCDictionary* custom) {
             // Each variable-float property sets a value and variance pair, as 2 and 0.5 for life.
             // totalParticles, written as 50 and then -5, reads 50. glow is no particle name, so
             // it is stored as custom and not logged.
             CCParticleSystemQuad* p = dynamic_cast<CCParticleSystemQuad*>(n);
             ASSERT_NE(nullptr, p);
             EXPECT_EQ(2, p->getLife());
             EXPECT_EQ(0.5f, p->getLifeVar());
             EXPECT_EQ(30, p->getSpeed());
             EXPECT_EQ(50u, p->getTotalParticles());
             EXPECT_EQ(10, p->getEmissionRate());
             EXPECT_EQ(-10, p->getGravity().y);
             // The start colour's variance is the second colour written, so its blue is 0.25.
             EXPECT_EQ(0.25f, p->getStartColorVar().b);
             EXPECT_EQ(1u, p->getBlendFunc().dst);
             ASSERT_NE(nullptr, custom);
             EXPECT_NE(nullptr, custom->objectForKey("glow"));
         }},
    };
    for (const LoaderCase& c : cases) Run(c);
}

// The default library registers the fourteen in their order, through the virtual.
class RecordingLibrary : public CCNodeLoaderLibrary {
public:
    std::vector<std::string> names;
    // Records each name in call order, then forwards it so that the loader is still registered
    // with the library.
    void registerCCNodeLoader(const char* pClassName, CCNodeLoader* pLoader) override {
        names.push_back(pClassName);
        CCNodeLoaderLibrary::registerCCNodeLoader(pClassName, pLoader);
    }
};

// registerDefaultCCNodeLoaders reaches the override above for each loader, so the recorded list is
// the registration order. The library made with new is released at the end.
TEST_F(ClassLoaderTest, TheFourteenRegisterInOrder) {
    RecordingLibrary* pLibrary = new RecordingLibrary();
    pLibrary->registerDefaultCCNodeLoaders();
    const std::vector<std::string> expected = {
        "CCNode",         "CCLayer",      "CCLayerColor", "CCLayerGradient", "CCSprite",
        "CCLabelBMFont",  "CCLabelTTF",   "CCScale9Sprite", "CCScrollView",  "CCBFile",
        "CCMenu",         "CCMenuItemImage", "CCControlButton", "CCParticleSystemQuad"};
    EXPECT_EQ(expected, pLibrary->names);
    pLibrary->release();
}

}  // namespace

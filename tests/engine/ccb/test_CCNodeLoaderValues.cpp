// The node loader's value readers and base handlers: what each of the property types
// reads and hands over, the size, position and scale conversions, the properties of
// a plain node, custom properties, unexpected names and base values of animated
// properties.
#include <gtest/gtest.h>


#include "EngineLogCapture.h"
#include "ccb/CCBAnimationManager.h"
#include "ccb/CCBFileWriter.h"
#include "ccb/CCBProbe.h"
#include "ccb/CCBRecordingLoader.h"
#include "ccb/CCBRelativePositioning.h"
#include "ccb/CCBSampleDocuments.h"
#include "ccb/CCBValue.h"
#include "gl/GLTestContext.h"
#include "platform/CCCommon.h"

using namespace e2d;
using namespace e2d::extension;
using rztest::CCBFileWriter;
using Bytes = std::vector<uint8_t>;

namespace {

// A document whose root record (class "Node") has the given property list; `write`
// writes the counts and the properties, `animated` names animated properties of the
// root's one timeline (no keyframes).
Bytes rootWithProperties(const std::function<void(CCBFileWriter&)>& write,
                         const std::vector<std::pair<std::string, uint32_t>>& animated = {}) {
    // The root record is written in order: no document timelines, the "Node" head, the
    // animated-property block, the properties from the callback, and then a final zero. In the
    // two-level document below, the value after the properties is the child count, so this last
    // zero means the root has no children.
    CCBFileWriter w;
    rztest::writeNoTimelines(w);
    w.writeNodeHead("Node");
    // With no animated names, a single 0 is written. Otherwise the writer emits a 1, a 0 and the
    // number of names, then each name with its type and a zero count, which matches "no
    // keyframes".
    if (animated.empty()) {
        w.writeUInt(0);
    } else {
        w.writeUInt(1);
        w.writeUInt(0);
        w.writeUInt(uint32_t(animated.size()));
        for (const auto& a : animated) {
            w.writeCachedString(a.first);
            w.writeUInt(a.second);
            w.writeUInt(0);
        }
    }
    // The callback must write its own property counts (writePropertyCounts) before any head,
    // because nothing here writes them. If the count disagrees with the heads, the reader takes
    // the trailing zero or a value as something else.
    write(w);
    w.writeUInt(0);
    return w.finish();
}

// One property of the type under the name, with the value `value` writes.
Bytes oneProperty(uint32_t type, const std::string& name, const std::function<void(CCBFileWriter&)>& value,
                  uint8_t platform = 0) {
    // A count of one, one head carrying type, name and platform byte, then whatever the value
    // callback writes. With the default platform 0, the value is handed to the loader.
    return rootWithProperties([&](CCBFileWriter& w) {
        w.writePropertyCounts(1);
        w.writePropertyHead(type, name, platform);
        value(w);
    });
}

// root is null when reading fails. The reader is kept so tests can reach its animation manager
// afterwards. log holds the stdout lines of the read, and hook holds the lines the log-hook
// capture collected.
struct Read {
    CCNode* root = nullptr;
    CCBReader* reader = nullptr;
    std::vector<std::string> calls;
    std::vector<std::string> log;
    std::vector<std::string> hook;
};

// Reads the document with a recording loader for "Node" in a container of the size.
Read readWith(const Bytes& bytes, rztest::RecordingLoader* loader, CCSize container = CCSize(320, 480),
              CCObject* owner = nullptr) {
    Read out;
    CCNodeLoaderLibrary* lib = CCNodeLoaderLibrary::library();
    // Every document in this file uses the class "Node", so this registration makes the recording
    // loader handle every node read here, the child included.
    lib->registerCCNodeLoader("Node", loader);
    out.reader = rztest::readerWith(lib);
    {
        // The captures are scoped to this block so that only output produced during
        // readNodeGraphFromData is collected.
        rztest::LogHookCapture hooks;
        rztest::StdoutCapture capture;
        out.root = out.reader->readNodeGraphFromData(rztest::dataOf(bytes), owner, container);
        out.log = capture.TakeLines();
        out.hook = hooks.lines();
    }
    // The calls are copied once the read has returned, so they include every property of every
    // node this loader handled.
    out.calls = loader->calls;
    return out;
}

// Each call gets a fresh recording loader, so calls from one case never appear in the next.
Read readWith(const Bytes& bytes, CCSize container = CCSize(320, 480)) {
    return readWith(bytes, rztest::RecordingLoader::create(), container);
}

// The exact stdout line the base handler prints for a name it does not take. The comparisons below
// need it letter for letter.
std::string unexpected(const std::string& name) { return "Engine: Unexpected property: '" + name + "'!"; }

}  // namespace

// Every type, under the names a file gives a plain node: the value handed over, and
// whether the base calls the name unexpected.
TEST(CCNodeLoaderValues, EveryTypeHandsItsValue) {
    // call is the one line the recording loader logs for the sample value. bUnexpected says
    // whether the base handler also prints the unexpected-property line for that name.
    struct Case {
        uint32_t type;
        const char* call;  // "" when nothing is handed over
        bool bUnexpected;
    } cases[] = {
        {rztest::kSamplePosition, "Position position (10,460)", false},  // from the top left of 320 x 480
        {rztest::kSampleSize, "Size contentSize (50,25)", false},
        {rztest::kSamplePoint, "Point anchorPoint (0.5,0.25)", false},
        {rztest::kSamplePointLock, "PointLock lockedPoint (1,-1)", true},
        {rztest::kSampleScaleLock, "ScaleLock scale (2,3)", false},
        {rztest::kSampleDegrees, "Degrees rotation 45", false},
        {rztest::kSampleInteger, "Integer tag 7", false},
        {rztest::kSampleFloat, "Float speed 1.5", false},
        {rztest::kSampleFloatVar, "FloatVar life (3,0.5)", true},
        {rztest::kSampleBool, "Bool visible true", false},
        {rztest::kSampleSpriteFrame, "SpriteFrame displayFrame none", true},
        {rztest::kSampleTexture, "Texture texture none", true},
        {rztest::kSampleByte, "Byte opacity 200", true},
        {rztest::kSampleColor3, "Color3 color (255,128,0)", true},
        {rztest::kSampleColor4FVar, "Color4FVar startColor (1,0.5,0,1|0,0,0.25,0)", true},
        {rztest::kSampleFlip, "Flip flip (1,0)", true},
        {rztest::kSampleBlendFunc, "BlendFunc blendFunc (1,771)", true},
        {rztest::kSampleFntFile, "FntFile fntFile font.fnt", true},
        {rztest::kSampleText, "Text string Hello", true},
        {rztest::kSampleFontTTF, "FontTTF fontName Arial", true},
        {rztest::kSampleIntegerLabeled, "IntegerLabeled alignment -3", true},
        {rztest::kSampleBlock, "Block block none", true},  // empty selector: none, still handed over
        {rztest::kSampleAnimation, "Animation animation none", true},
        {rztest::kSampleCCBFile, "CCBFile ccbFile none", true},
        {rztest::kSampleString, "String label gold", false},
        {rztest::kSampleBlockCCControl, "", false},  // no owner: none, not handed over
        {rztest::kSampleFloatScale, "FloatScale fontSize 12", true},
        {rztest::kSampleFloatXY, "FloatXY skew (5,-5)", false},
    };
    // The table is tied to kSampleTypeCount at compile time. A sample type added without a
    // matching case fails the build instead of going untested.
    static_assert(sizeof cases / sizeof cases[0] == rztest::kSampleTypeCount, "one case per type");
    for (const Case& c : cases) {
        rztest::PoolScope pool;
        const std::string name = rztest::samplePropertyName(c.type);
        const Read r =
            readWith(oneProperty(c.type, name, [&](CCBFileWriter& w) { rztest::writeSampleValue(w, c.type); }));
        ASSERT_NE(r.root, nullptr) << name;
        // An empty call string stands for "nothing recorded". Otherwise exactly that single line
        // is expected, with no extra calls.
        EXPECT_EQ(r.calls, *c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{}) << name;
        EXPECT_EQ(r.log, c.bUnexpected ? std::vector<std::string>{unexpected(name)} : std::vector<std::string>{})
            << name;
    }
}

TEST(CCNodeLoaderValues, SizeTypes) {
    // Each case writes a 50 x 50 size of the given type into a 300 x 201 container. With type 1,
    // 50% of 300 is 150 and 50% of 201 is 100.5, which is cut to 100. With type 2, 300 - 50 = 250
    // and 201 - 50 = 151. Types 3 and 4 mix the two, one axis each. Type 7 keeps 50 x 50 and logs
    // one line.
    struct Case {
        uint32_t sizeType;
        float w, h;
        const char* log;
    } cases[] = {
        {0, 50, 50, ""},
        {1, 150, 100, ""},  // 100.5 cut
        {2, 250, 151, ""},
        {3, 150, 50, ""},
        {4, 50, 100, ""},
        {5, 50, 50, ""},  // resolution scale 1
        {7, 50, 50, "Engine: Unknown CCB type."},
    };
    for (const Case& c : cases) {
        rztest::PoolScope pool;
        const Read r = readWith(
            oneProperty(rztest::kSampleSize, "contentSize", [&](CCBFileWriter& w) { w.writeSize(50, 50, c.sizeType); }),
            CCSize(300, 201));
        ASSERT_NE(r.root, nullptr);
        // Exact float equality is used because every expected size is a whole number after the
        // cut.
        EXPECT_EQ(r.root->getContentSize().width, c.w) << c.sizeType;
        EXPECT_EQ(r.root->getContentSize().height, c.h) << c.sizeType;
        EXPECT_EQ(r.log, *c.log ? std::vector<std::string>{c.log} : std::vector<std::string>{}) << c.sizeType;
    }
}

TEST(CCNodeLoaderValues, PositionTypesAgainstTheParentsContainer) {
    // Each case is written into a 100 x 200 container. Type 1 gives (10, 200 - 20 = 180). Type 2
    // also mirrors x: (100 - 10, 180) = (90, 180). Type 3 gives (90, 20). Type 4 takes
    // percentages: 50% of 100 is 50 and -10% of 200 is -20. Type 6 leaves the point at (0, 0).
    struct Case {
        uint32_t positionType;
        float x, y;
        CCPoint expected;
    } cases[] = {
        {0, 10, 20, CCPoint(10, 20)}, {1, 10, 20, CCPoint(10, 180)},  {2, 10, 20, CCPoint(90, 180)},
        {3, 10, 20, CCPoint(90, 20)}, {4, 50, -10, CCPoint(50, -20)},  // 100 x 200 container
        {5, 10, 20, CCPoint(10, 20)}, {6, 10, 20, CCPoint(0, 0)},
    };
    // Positions near the end of the data and (padded) far from it, decoded at once.
    for (size_t nPad : {size_t(0), size_t(32)}) {
        for (const Case& c : cases) {
            rztest::PoolScope pool;
            // The child's container is its parent's content size, 100 x 200.
            CCBFileWriter w;
            rztest::writeNoTimelines(w);
            // The root is a plain node whose single property is an absolute 100 x 200 content
            // size, followed by a child count of 1. The child's single property is the position
            // under test, and its own child count is 0.
            w.writePlainNodeHead("Node", 1);
            w.writePropertyHead(rztest::kSampleSize, "contentSize");
            w.writeSize(100, 200, 0);
            w.writeUInt(1);
            w.writePlainNodeHead("Node", 1);
            w.writePropertyHead(rztest::kSamplePosition, "position");
            w.writePosition(c.x, c.y, c.positionType);
            w.writeUInt(0);
            Bytes bytes = w.finish();
            // Appending zero bytes after the finished document changes only where the position
            // value lies relative to the end of the buffer. The decoded result must not depend on
            // that.
            bytes.insert(bytes.end(), nPad, 0);
            const Read r = readWith(bytes);
            ASSERT_NE(r.root, nullptr);
            // The child is the only entry in the root's children, at index 0. The static_cast
            // relies on the document having created exactly that one child.
            CCNode* child = static_cast<CCNode*>(r.root->getChildren()->objectAtIndex(0));
            EXPECT_EQ(child->getPosition().x, c.expected.x) << c.positionType << " pad " << nPad;
            EXPECT_EQ(child->getPosition().y, c.expected.y) << c.positionType << " pad " << nPad;
        }
    }
}

// A percentage beyond the int range is still cut toward zero, not wrapped.
TEST(CCNodeLoaderValues, PercentPositionBeyondIntRange) {
    // Type 4 is the percentage case from the table above: 1e30 percent of 100 is 1e30 again. The
    // expected values are the inputs unchanged, far outside what an int can hold.
    const CCPoint p = getAbsolutePosition(CCPoint(1e30f, -1e30f), 4, CCSize(100, 100), "position");
    EXPECT_EQ(p.x, 1e30f);
    EXPECT_EQ(p.y, -1e30f);
}

TEST(CCNodeLoaderValues, PlainNodeProperties) {
    rztest::PoolScope pool;
    const Read r = readWith(rootWithProperties([](CCBFileWriter& w) {
        // The count of nine must equal the number of heads that follow. An empty log at the end
        // shows that the base handler accepts every one of these names.
        w.writePropertyCounts(9);
        w.writePropertyHead(rztest::kSampleScaleLock, "scale");
        w.writeScaleLock(2, 3, 0);
        w.writePropertyHead(rztest::kSampleFloatXY, "skew");
        w.writePoint(5, -5);
        w.writePropertyHead(rztest::kSampleDegrees, "rotation");
        w.writeFloat(10);
        w.writePropertyHead(rztest::kSampleDegrees, "rotationX");
        w.writeFloat(20);
        w.writePropertyHead(rztest::kSampleDegrees, "rotationY");
        w.writeFloat(30);
        w.writePropertyHead(rztest::kSampleInteger, "tag");
        w.writeInteger(-4);
        w.writePropertyHead(rztest::kSampleBool, "visible");
        w.writeBool(false);
        w.writePropertyHead(rztest::kSampleBool, "ignoreAnchorPointForPosition");
        w.writeBool(true);
        w.writePropertyHead(rztest::kSamplePoint, "anchorPoint");
        w.writePoint(1, 0.5f);
    }));
    ASSERT_NE(r.root, nullptr);
    EXPECT_EQ(r.root->getScaleX(), 2);
    EXPECT_EQ(r.root->getScaleY(), 3);
    EXPECT_EQ(r.root->getSkewX(), 5);
    EXPECT_EQ(r.root->getSkewY(), -5);
    // "rotation" is written first (10) and "rotationX" / "rotationY" after it. Only the X and Y
    // values are asserted, so the combined rotation is left unchecked here.
    EXPECT_EQ(r.root->getRotationX(), 20);
    EXPECT_EQ(r.root->getRotationY(), 30);
    EXPECT_EQ(r.root->getTag(), -4);
    EXPECT_FALSE(r.root->isVisible());
    EXPECT_TRUE(r.root->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(r.root->getAnchorPoint().x, 1);
    EXPECT_EQ(r.root->getAnchorPoint().y, 0.5f);
    EXPECT_TRUE(r.log.empty());
}

// Names the base does not know, given to the types that set a node property.
TEST(CCNodeLoaderValues, UnknownNamesOfKnownTypesAreUnexpected) {
    // Each of these types gets the name "Position" with a capital P. Even for the position type,
    // that is not the name the base takes, so every one must print the unexpected line.
    for (uint32_t type : {rztest::kSamplePosition, rztest::kSampleSize, rztest::kSamplePoint, rztest::kSampleScaleLock,
                          rztest::kSampleDegrees, rztest::kSampleFloatXY}) {
        rztest::PoolScope pool;
        const Read r =
            readWith(oneProperty(type, "Position", [&](CCBFileWriter& w) { rztest::writeSampleValue(w, type); }));
        ASSERT_NE(r.root, nullptr);
        EXPECT_EQ(r.log, std::vector<std::string>{unexpected("Position")}) << type;
    }
    // The base loader takes no colour: a plain node's "color" is unexpected too.
    rztest::PoolScope pool;
    const Read r = readWith(oneProperty(rztest::kSampleColor3, "color",
                                        [](CCBFileWriter& w) { rztest::writeSampleValue(w, rztest::kSampleColor3); }));
    ASSERT_NE(r.root, nullptr);
    EXPECT_EQ(r.log, std::vector<std::string>{unexpected("color")});
}

TEST(CCNodeLoaderValues, CustomProperties) {
    rztest::PoolScope pool;
    rztest::RecordingLoader* loader = rztest::RecordingLoader::create();
    const Bytes doc = rootWithProperties([](CCBFileWriter& w) {
        // Seven heads are written. tag and visible are node properties and are applied to the
        // node. The two "speed" entries leave only the second value, so four custom entries
        // remain.
        w.writePropertyCounts(7);
        w.writePropertyHead(rztest::kSampleInteger, "tag");  // a node property, not a custom one
        w.writeInteger(5);
        w.writePropertyHead(rztest::kSampleBool, "visible");
        w.writeBool(false);
        w.writePropertyHead(rztest::kSampleFloat, "speed");
        w.writeFloat(1.5f);
        w.writePropertyHead(rztest::kSampleFloat, "speed");  // replaces the first
        w.writeFloat(2.5f);
        w.writePropertyHead(rztest::kSampleInteger, "level");
        w.writeInteger(3);
        w.writePropertyHead(rztest::kSampleBool, "boss");
        w.writeBool(true);
        w.writePropertyHead(rztest::kSampleString, "title");
        w.writeCachedString("King");
    });
    const Read r = readWith(doc, loader);
    ASSERT_NE(r.root, nullptr);
    CCDictionary* custom = loader->getCustomProperties();
    // Exactly four entries: speed, level, boss and title. A count of six would mean tag and
    // visible were stored as custom properties as well.
    ASSERT_EQ(custom->count(), 4u);
    EXPECT_EQ(r.root->getTag(), 5);
    EXPECT_FALSE(r.root->isVisible());
    // value() casts the dictionary lookup directly, so it assumes the key exists; the count check
    // above guards that.
    auto value = [&](const char* name) { return static_cast<CCBValue*>(custom->objectForKey(name)); };
    EXPECT_EQ(value("speed")->getType(), CCBValue::kFloatValue);
    EXPECT_EQ(value("speed")->getFloatValue(), 2.5f);
    EXPECT_EQ(value("level")->getType(), CCBValue::kIntValue);
    EXPECT_EQ(value("level")->getIntValue(), 3);
    EXPECT_EQ(value("boss")->getType(), CCBValue::kBoolValue);
    EXPECT_TRUE(value("boss")->getBoolValue());
    EXPECT_EQ(value("title")->getType(), CCBValue::kStringValue);
    EXPECT_STREQ(value("title")->getStringValue(), "King");
    // The next node the loader makes starts with an empty dictionary.
    loader->loadCCNode(nullptr, r.reader);
    EXPECT_EQ(loader->getCustomProperties()->count(), 0u);
}

// Platform bytes other than 0 and 1: the value is read in full and not handed over;
// what reading does (position, scale) happens all the same.
TEST(CCNodeLoaderValues, OtherPlatformsAreReadNotSet) {
    rztest::PoolScope pool;
    const Read r = readWith(rootWithProperties([](CCBFileWriter& w) {
        w.writePropertyCounts(5);
        w.writePropertyHead(rztest::kSamplePosition, "position", 2);
        w.writePosition(7, 8, 0);
        w.writePropertyHead(rztest::kSampleScaleLock, "scale", 2);
        w.writeScaleLock(4, 5, 0);
        w.writePropertyHead(rztest::kSampleDegrees, "rotation", 2);
        w.writeFloat(33);
        w.writePropertyHead(rztest::kSampleInteger, "tag", 3);
        w.writeInteger(9);
        w.writePropertyHead(rztest::kSampleDegrees, "rotation", 1);  // this platform
        w.writeFloat(11);
    }));
    ASSERT_NE(r.root, nullptr);
    // Only the platform-1 rotation reaches the loader. The platform 2 and 3 values are still read
    // in full, otherwise the following head would be misread.
    EXPECT_EQ(r.calls, std::vector<std::string>{"Degrees rotation 11"});
    EXPECT_EQ(r.root->getPosition().x, 7);
    EXPECT_EQ(r.root->getPosition().y, 8);
    EXPECT_EQ(r.root->getScaleX(), 4);
    EXPECT_EQ(r.root->getScaleY(), 5);
    EXPECT_EQ(r.root->getRotation(), 11);
    // Comparing with a freshly created node's tag checks that 9 was not set, without depending on
    // what the default tag is.
    EXPECT_EQ(r.root->getTag(), CCNode::create()->getTag());
}

TEST(CCNodeLoaderValues, BaseValuesOfAnimatedProperties) {
    rztest::PoolScope pool;
    const Bytes doc = rootWithProperties(
        [](CCBFileWriter& w) {
            w.writePropertyCounts(7);
            w.writePropertyHead(rztest::kSamplePosition, "position");
            // Position type 1 and scale-lock type 1 are used so that the stored base value (raw
            // numbers plus type) can differ from what the node receives.
            w.writePosition(10, 20, 1);
            w.writePropertyHead(rztest::kSampleScaleLock, "scale");
            w.writeScaleLock(2, 3, 1);
            w.writePropertyHead(rztest::kSampleDegrees, "rotation");
            w.writeFloat(45);
            w.writePropertyHead(rztest::kSampleBool, "visible");
            w.writeBool(true);
            w.writePropertyHead(rztest::kSampleByte, "opacity");
            w.writeByte(128);
            w.writePropertyHead(rztest::kSampleColor3, "color");
            w.writeColor3(1, 2, 3);
            w.writePropertyHead(rztest::kSampleDegrees, "rotationX");  // not animated
            w.writeFloat(5);
        },
        {{"position", rztest::kSamplePosition},
         {"scale", rztest::kSampleScaleLock},
         {"rotation", rztest::kSampleDegrees},
         {"visible", rztest::kSampleBool},
         {"opacity", rztest::kSampleByte},
         {"color", rztest::kSampleColor3}});
    const Read r = readWith(doc);
    ASSERT_NE(r.root, nullptr);
    CCBAnimationManager* am = r.reader->getAnimationManager();
    auto base = [&](const char* name) { return am->getBaseValue(r.root, name); };
    // The array is printed as "x y type typeCode", where typeCode is the CCBValue type of the
    // third element. Anything that is not a three-element array becomes "?", so a wrong shape
    // fails the comparison instead of dereferencing nothing.
    auto arrayText = [](CCObject* o) {
        CCArray* a = dynamic_cast<CCArray*>(o);
        if (!a || a->count() != 3) return std::string("?");
        auto v = [&](unsigned i) { return static_cast<CCBValue*>(a->objectAtIndex(i)); };
        return std::to_string(v(0)->getFloatValue()) + " " + std::to_string(v(1)->getFloatValue()) + " " +
               std::to_string(v(2)->getIntValue()) + " " + std::to_string(v(2)->getType());
    };
    // Position and scale: the values as read, with their type as an integer.
    EXPECT_EQ(arrayText(base("position")), "10.000000 20.000000 1 0");
    EXPECT_EQ(arrayText(base("scale")), "2.000000 3.000000 1 0");
    // Position type 1 in the default 320 x 480 container gives y = 480 - 20 = 460. The base value
    // above still holds the unconverted 20.
    EXPECT_EQ(r.root->getPosition().y, 460);  // the node itself is converted
    EXPECT_EQ(r.root->getScaleX(), 2);
    EXPECT_EQ(r.root->getScaleY(), 3);
    ASSERT_NE(dynamic_cast<CCBValue*>(base("rotation")), nullptr);
    EXPECT_EQ(static_cast<CCBValue*>(base("rotation"))->getFloatValue(), 45);
    ASSERT_NE(dynamic_cast<CCBValue*>(base("visible")), nullptr);
    EXPECT_TRUE(static_cast<CCBValue*>(base("visible"))->getBoolValue());
    ASSERT_NE(dynamic_cast<CCBValue*>(base("opacity")), nullptr);
    EXPECT_EQ(static_cast<CCBValue*>(base("opacity"))->getByteValue(), 128);
    ccColor3BWapper* color = dynamic_cast<ccColor3BWapper*>(base("color"));
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->getColor().b, 3);
    // rotationX was not listed as animated, so it has no base value even though it was read and
    // applied.
    EXPECT_EQ(base("rotationX"), nullptr);
}

TEST(CCNodeLoaderValues, UnknownPropertyTypeEndsTheReading) {
    rztest::PoolScope pool;
    const Read r = readWith(rootWithProperties([](CCBFileWriter& w) {
        w.writePropertyCounts(2);
        w.writePropertyHead(rztest::kSampleDegrees, "rotation");
        w.writeFloat(10);
        // Type 28 is unknown to the reader. Reading stops at it, so the rotation before it has
        // already been handed over while the root comes back null.
        w.writePropertyHead(28, "mystery");
        w.writeUInt(0);
    }));
    EXPECT_EQ(r.root, nullptr);
    EXPECT_EQ(r.calls, std::vector<std::string>{"Degrees rotation 10"});
    EXPECT_EQ(r.log, (std::vector<std::string>{
                         "Engine: Unexpected property type: '28'!",
                         "Engine: CCBReader: unknown property type 28 of property mystery; the document is not read"}));
}

// Whole scene documents: header, timelines, node records, owners and listeners, file
// names, nested documents and every truncation of a valid file.
#include <gtest/gtest.h>

#include <map>

#include "EngineLogCapture.h"
#include "TempDir.h"
#include "base/CCString.h"
#include "ccb/CCBAnimationManager.h"
#include "ccb/CCBFile.h"
#include "ccb/CCBFileWriter.h"
#include "ccb/CCBInterfaces.h"
#include "ccb/CCBKeyframe.h"
#include "ccb/CCBProbe.h"
#include "ccb/CCBSequence.h"
#include "ccb/CCBTypes.h"
#include "ccb/CCBValue.h"
#include "director/CCDirector.h"
#include "director/CCScheduler.h"
#include "nodes/CCScene.h"

using namespace e2d;
using namespace e2d::extension;
using rztest::CCBFileWriter;
using Bytes = std::vector<uint8_t>;

namespace {

// Timelines 0 and an auto-play id of -1, then a node without timelines or properties.
void writeEmptyPreamble(CCBFileWriter& w) {
    w.writeUInt(0);
    w.writeSInt(-1);
}

// Writes a record with no timelines and zero regular and extra properties that announces
// `children` records. The caller must write exactly that many records right after it, because the
// reader reads them as this node's children.
void writePlainNode(CCBFileWriter& w, const std::string& cls, unsigned children = 0, uint32_t member = 0,
                    const std::string& memberName = "") {
    // `member` and `memberName` are the record's assignment target type and member name, written
    // as given.
    w.writeNodeHead(cls, member, memberName);
    w.writeUInt(0);  // timelines
    w.writeUInt(0);  // regular properties
    w.writeUInt(0);  // extra properties
    w.writeUInt(children);
}

// The smallest tree used here: a root Node announcing two children, followed by two childless Node
// records.
Bytes twoLevelDocument() {
    CCBFileWriter w;
    writeEmptyPreamble(w);
    writePlainNode(w, "Node", 2);
    writePlainNode(w, "Node");
    writePlainNode(w, "Node");
    return w.finish();
}

// Registers each loader under its class name in a new library. The library keeps its own
// reference, so a test that makes a loader with new releases its reference after registering it.
CCNodeLoaderLibrary* libraryOf(std::initializer_list<std::pair<const char*, CCNodeLoader*>> loaders) {
    CCNodeLoaderLibrary* lib = CCNodeLoaderLibrary::library();
    for (auto& entry : loaders) lib->registerCCNodeLoader(entry.first, entry.second);
    return lib;
}

// Answers every assignment with `answer` and records what it was asked.
struct Assigner : CCBMemberVariableAssigner {
    bool answer = false;
    std::vector<std::string> asked;
    // Returning false passes the member on, and the reader then asks its own assigner, as
    // MemberAssignmentAsksTargetThenReader checks.
    bool onAssignCCBMemberVariable(CCObject*, const char* name, CCNode*) override {
        asked.push_back(name);
        return answer;
    }
    bool onAssignCCBCustomProperty(CCObject*, const char* name, CCBValue*) override {
        // The prefix keeps custom properties apart from members in the one list, so checks can
        // tell which kind was offered.
        asked.push_back(std::string("custom:") + name);
        return answer;
    }
};

// Is both a CCObject, the type an owner is handed to the reader as, and an assigner, so
// Owner-targeted members are offered to the owner itself.
struct OwnerObject : CCObject, Assigner {};

// Records each node it is told of, in order, so checks can see which nodes reached which listener.
struct Listener : CCNodeLoaderListener {
    std::vector<CCNode*> told;
    void onNodeLoaded(CCNode* node, CCNodeLoader*) override { told.push_back(node); }
};

// A node that is itself a loader listener. Such a node is told of its own loading in place of the
// reader's listener, never in addition to it.
struct ListeningNode : CCNode, Listener {
    // Calls init and then autorelease: the pool drops the creator's reference, so the node lives
    // on only while something else retains it.
    static ListeningNode* create() {
        ListeningNode* n = new ListeningNode();
        n->init();
        n->autorelease();
        return n;
    }
};

// A node that answers both member and custom-property assignments. As the root it is asked for
// DocumentRoot members, and as any node it is asked for its own custom properties.
struct AssigningNode : CCNode, Assigner {
    static AssigningNode* create() {
        AssigningNode* n = new AssigningNode();
        n->init();
        n->autorelease();
        return n;
    }
};

// Two timelines with callback and sound channels; a root animating position,
// color and an integer property (no keyframe values) in timeline 0.
Bytes timelineDocument() {
    CCBFileWriter w;
    // Two timeline records follow. Their ids, 0 and 1, are what the node's timeline list and the
    // auto-play id refer to.
    w.writeUInt(2);
    // Timeline 0 is 2.5 s long and chained to nothing (-1), with one owner-targeted callback at
    // time 0 and one sound at time 1. The sound's last number comes back as the text 0.500000.
    w.writeTimeline(2.5f, "intro", 0, -1, {{0.0f, "onStart", kCCBTargetTypeOwner}}, {{1.0f, "boom.wav", 1, 0, 0.5f}});
    // Timeline 1 chains to itself and has no callback or sound keyframes, so its callback channel
    // reads back as null.
    w.writeTimeline(1.0f, "loop", 1, 1);
    w.writeSInt(1);  // auto-play
    w.writeNodeHead("Node");
    // The node animates in timeline 0 only, and the three properties after the id belong to that
    // timeline.
    w.writeUInt(1);  // one timeline of the node
    w.writeUInt(0);  // its id
    w.writeUInt(3);  // animated properties
    w.writeCachedString("position");
    w.writeUInt(kCCBPropTypePosition);
    w.writeUInt(2);
    // Position keyframes carry two floats each. The second keyframe's values, 30 and 40, are read
    // back as CCBValue floats in an array.
    w.writeKeyframeHead(0.0f, kCCBKeyframeEasingLinear);
    w.writeFloat(10);
    w.writeFloat(20);
    // Cubic-in is written with its option value, which reads back as exactly 2.0, before its two
    // floats.
    w.writeKeyframeHead(1.0f, kCCBKeyframeEasingCubicIn, 2.0f);  // an option follows
    w.writeFloat(30);
    w.writeFloat(40);
    w.writeCachedString("color");
    w.writeUInt(kCCBPropTypeColor3);
    w.writeUInt(1);
    // Bounce-in is written without an option and reads back 0. The three bytes that follow are the
    // colour, and blue, 3, is the one checked.
    w.writeKeyframeHead(0.5f, kCCBKeyframeEasingBounceIn);  // no option
    w.writeByte(1);
    w.writeByte(2);
    w.writeByte(3);
    w.writeCachedString("tag");
    w.writeUInt(kCCBPropTypeInteger);  // no value bytes
    w.writeUInt(1);
    // The integer keyframe's head is the last thing in its property: the reader decodes no value
    // for this type and leaves it null.
    w.writeKeyframeHead(0.25f, kCCBKeyframeEasingInstant);
    // Then come the record's regular and extra property counts and its children count, all zero.
    w.writeUInt(0);
    w.writeUInt(0);
    w.writeUInt(0);

    return w.finish();
}

}  // namespace

TEST(CCBReaderDocument, HeaderFailures) {
    // Each case's bytes must read back as null. When `log` is set, exactly one line is printed and
    // it contains that text.
    struct Case {
        const char* what;
        Bytes bytes;
        const char* log;  // null: nothing logged
    } cases[] = {
        {"empty", {}, nullptr},
        {"short", {'i', 'b'}, nullptr},
        {"wrong magic", {'c', 'c', 'b', 'i', 0x0C, 0x00}, nullptr},
        {"version 4", {'i', 'b', 'c', 'c', 0x14, 0x00}, "WARNING! Incompatible ccbi file version (file: 4 reader: 5)"},
        {"magic only", {'i', 'b', 'c', 'c'}, "past the end"},
    };
    for (const Case& c : cases) {
        // A fresh pool and output capture per case keep one case's autoreleased objects and
        // printed lines out of the next.
        rztest::PoolScope pool;
        rztest::StdoutCapture out;
        CCNodeLoaderLibrary* lib = libraryOf({{"Node", rztest::ProbeLoader::create()}});
        // Only the result is compared, not how far the reading got before it stopped.
        EXPECT_EQ(rztest::readBytes(rztest::readerWith(lib), c.bytes), nullptr) << c.what;
        const std::vector<std::string> lines = out.TakeLines();
        if (!c.log) {
            EXPECT_TRUE(lines.empty()) << c.what;
        } else {
            ASSERT_EQ(lines.size(), 1u) << c.what;
            EXPECT_NE(lines[0].find(c.log), std::string::npos) << lines[0];
        }
    }
}

// A reader made without a loader library reads nothing, even from a valid document: it returns
// null and prints exactly one line.
TEST(CCBReaderDocument, ReaderWithoutLibraryRefuses) {
    rztest::PoolScope pool;
    rztest::StdoutCapture out;
    CCBReader* reader = new CCBReader();
    reader->autorelease();
    EXPECT_EQ(rztest::readBytes(reader, twoLevelDocument()), nullptr);
    EXPECT_EQ(out.TakeLines().size(), 1u);
}

TEST(CCBReaderDocument, EveryTruncationFailsCleanly) {
    // Both documents, cut at every length from 0 to one byte short of whole, must fail. The whole
    // document must then read, which shows each failure comes from the cut alone.
    for (const Bytes& full : {twoLevelDocument(), timelineDocument()}) {
        for (size_t n = 0; n < full.size(); ++n) {
            rztest::PoolScope pool;
            rztest::StdoutCapture out;
            CCNodeLoaderLibrary* lib = libraryOf({{"Node", rztest::ProbeLoader::create()}});
            EXPECT_EQ(rztest::readBytes(rztest::readerWith(lib), Bytes(full.begin(), full.begin() + n)), nullptr) << n;
            // Cuts of 0 to 3 bytes fail silently, like the empty and short header cases. From 4
            // bytes on, where the magic-only case starts, each failure prints exactly one line.
            EXPECT_EQ(out.TakeLines().size(), n < 4 ? 0u : 1u) << n;
        }
        rztest::PoolScope pool;
        CCNodeLoaderLibrary* lib = libraryOf({{"Node", rztest::ProbeLoader::create()}});
        EXPECT_NE(rztest::readBytes(rztest::readerWith(lib), full), nullptr);
    }
}

TEST(CCBReaderDocument, NodeNestingIsBounded) {
    // kMaxNodeDepth wrapping records plus a leaf still read. One more wrapper makes the reading
    // fail and log that the nodes are nested deeper than the bound.
    struct Case {
        int depth;
        bool read;
    } cases[] = {{CCBReader::kMaxNodeDepth, true}, {CCBReader::kMaxNodeDepth + 1, false}};
    for (const Case& c : cases) {
        rztest::PoolScope pool;
        CCBFileWriter w;
        writeEmptyPreamble(w);
        // Writes depth records that each announce one child, then the leaf that ends the chain:
        // depth + 1 records in all.
        for (int i = 0; i < c.depth; ++i) writePlainNode(w, "Node", 1);
        writePlainNode(w, "Node");
        rztest::StdoutCapture out;
        CCNodeLoaderLibrary* lib = libraryOf({{"Node", rztest::ProbeLoader::create()}});
        // Success is judged only by whether a root came back.
        EXPECT_EQ(rztest::readBytes(rztest::readerWith(lib), w.finish()) != nullptr, c.read) << c.depth;
        const std::string log = out.Take();
        EXPECT_EQ(log.find("nested deeper than") != std::string::npos, !c.read) << log;
    }
}

TEST(CCBReaderDocument, TreeRootManagerAndUserObjects) {
    rztest::PoolScope pool;
    rztest::ProbeLoader* loader = rztest::ProbeLoader::create();
    CCBReader* reader = rztest::readerWith(libraryOf({{"Node", loader}}));
    std::vector<CCNode*> rootAtParse;
    loader->parse = [&](CCNode* node, CCNode*, CCBReader* r) {
        // Called once per record, three times here, and records the manager's root as it stands at
        // that moment.
        rootAtParse.push_back(r->getAnimationManager()->getRootNode());
        node->setUserObject(CCString::create("scratch"));  // loaders use it while reading
        // The parse hook replaces the probe's property reading, so it must consume the record's
        // two zero property counts itself. Otherwise the children count would be read from the
        // wrong place.
        r->readInt(false);
        r->readInt(false);
    };
    CCNode* root = rztest::readBytes(reader, twoLevelDocument());
    ASSERT_NE(root, nullptr);
    // Two children show that both child records were read as the root's children, not nested in
    // each other.
    ASSERT_EQ(root->getChildren()->count(), 2u);
    // The first node is the root before its own properties are read.
    EXPECT_EQ(rootAtParse, std::vector<CCNode*>(3, root));
    // After reading, the root's user object is the animation manager, replacing what the loader
    // put there, and each child's user object is cleared to null.
    EXPECT_EQ(root->getUserObject(), reader->getAnimationManager());
    for (unsigned i = 0; i < 2; ++i) {
        EXPECT_EQ(static_cast<CCNode*>(root->getChildren()->objectAtIndex(i))->getUserObject(), nullptr);
    }
}

// A reader outlives its reading when a script holds it until collection: once the
// reading is over, read or failed, it lets go of the document's bytes.
TEST(CCBReaderDocument, ReaderLetsGoOfTheDocumentOnceRead) {
    rztest::PoolScope pool;
    const Bytes whole = twoLevelDocument();
    // First the whole document, then one cut by its last byte, which must fail.
    for (const Bytes& bytes : {whole, Bytes(whole.begin(), whole.end() - 1)}) {
        CCData* data = new CCData(bytes.data(), bytes.size());
        CCBReader* reader = rztest::readerWith(libraryOf({{"Node", rztest::ProbeLoader::create()}}));
        rztest::StdoutCapture out;
        // No owner, and a 320 by 480 container size, which this test does not check.
        CCNode* root = reader->readNodeGraphFromData(data, nullptr, CCSize(320, 480));
        EXPECT_EQ(root != nullptr, bytes.size() == whole.size());
        // A retain count of one means only this test's reference is left: the reader, still alive
        // in the pool, no longer holds the data, whether the reading succeeded or failed.
        EXPECT_EQ(data->retainCount(), 1u) << bytes.size();
        // Its primitives answer as at the end of the data.
        EXPECT_EQ(reader->readInt(false), 0);
        // That read also leaves the reader marked failed.
        EXPECT_TRUE(reader->hasFailed());
        data->release();
    }
}

// The second record names a class that has no loader. The whole reading returns null and prints
// exactly the one line naming that class.
TEST(CCBReaderDocument, ClassWithoutLoaderEndsTheReading) {
    rztest::PoolScope pool;
    CCBFileWriter w;
    writeEmptyPreamble(w);
    writePlainNode(w, "Node", 2);
    writePlainNode(w, "Unknown");
    writePlainNode(w, "Node");
    rztest::StdoutCapture out;
    CCNodeLoaderLibrary* lib = libraryOf({{"Node", rztest::ProbeLoader::create()}});
    EXPECT_EQ(rztest::readBytes(rztest::readerWith(lib), w.finish()), nullptr);
    EXPECT_EQ(out.TakeLines(), std::vector<std::string>{"Engine: no corresponding node loader for Unknown"});
}

TEST(CCBReaderDocument, UnknownPropertyTypeEndsTheReading) {
    rztest::PoolScope pool;
    CCBFileWriter w;
    writeEmptyPreamble(w);
    w.writeNodeHead("Node");
    w.writeUInt(0);
    w.writeUInt(1);
    w.writeUInt(0);
    // Type 99 is not a property type the loader knows, so parsing stops at this head.
    w.writePropertyHead(99, "mystery");
    w.writeUInt(0);
    rztest::StdoutCapture out;
    // Uses the stock loader, not the probe, so this record's properties go through the engine's
    // own property parsing, which is what rejects the type.
    CCNodeLoaderLibrary* lib = libraryOf({{"Node", new CCNodeLoader()}});
    // The library holds its own reference, and this drops the one from new.
    lib->getCCNodeLoader("Node")->release();
    EXPECT_EQ(rztest::readBytes(rztest::readerWith(lib), w.finish()), nullptr);
    const std::vector<std::string> lines = out.TakeLines();
    // Two lines are expected: the loader's complaint first, then the reader's message naming both
    // the type and the property.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Engine: Unexpected property type: '99'!");
    EXPECT_NE(lines[1].find("unknown property type 99 of property mystery"), std::string::npos);
}

TEST(CCBReaderDocument, TimelinesAndKeyframes) {
    rztest::PoolScope pool;
    rztest::ProbeLoader* loader = rztest::ProbeLoader::create();
    std::set<std::string> animated;
    loader->parse = [&](CCNode*, CCNode*, CCBReader* r) {
        // The set is copied during parse because the animated property names are only available
        // while the record is being read; afterwards they are null, as checked below.
        animated = *r->getAnimatedProperties();
        r->readInt(false);
        r->readInt(false);
    };
    CCBReader* reader = rztest::readerWith(libraryOf({{"Node", loader}}));
    CCNode* root = rztest::readBytes(reader, timelineDocument());
    ASSERT_NE(root, nullptr);
    // All three names count as animated, including tag, whose keyframe has no value.
    EXPECT_EQ(animated, (std::set<std::string>{"position", "color", "tag"}));
    EXPECT_EQ(reader->getAnimatedProperties(), nullptr);

    CCBAnimationManager* am = reader->getAnimationManager();
    // The auto-play id written after the timelines, which names timeline 1, loop.
    EXPECT_EQ(am->getAutoPlaySequenceId(), 1);
    ASSERT_EQ(am->getSequences()->count(), 2u);
    CCBSequence* intro = am->findSequence(0);
    ASSERT_NE(intro, nullptr);
    EXPECT_STREQ(intro->getName(), "intro");
    EXPECT_FLOAT_EQ(intro->getDuration(), 2.5f);
    EXPECT_EQ(intro->getChainedSequenceId(), -1);
    EXPECT_EQ(am->findSequenceId("loop"), 1);
    EXPECT_EQ(am->findSequence(1)->getCallbackChannel(), nullptr);
    ASSERT_NE(intro->getCallbackChannel(), nullptr);
    // A callback keyframe's value is an array holding the callback name first, then a string for
    // the target it was written with.
    CCArray* cb = static_cast<CCArray*>(
        static_cast<CCBKeyframe*>(intro->getCallbackChannel()->getKeyframes()->objectAtIndex(0))->getValue());
    EXPECT_STREQ(static_cast<CCString*>(cb->objectAtIndex(0))->getCString(), "onStart");
    EXPECT_STREQ(static_cast<CCString*>(cb->objectAtIndex(1))->getCString(), "2");
    CCBKeyframe* sound = static_cast<CCBKeyframe*>(intro->getSoundChannel()->getKeyframes()->objectAtIndex(0));
    EXPECT_FLOAT_EQ(sound->getTime(), 1.0f);
    CCArray* sv = static_cast<CCArray*>(sound->getValue());
    EXPECT_STREQ(static_cast<CCString*>(sv->objectAtIndex(0))->getCString(), "boom.wav");
    // Sound values are strings too: the name first and, last, the number 0.5 formatted with six
    // decimals.
    EXPECT_STREQ(static_cast<CCString*>(sv->objectAtIndex(3))->getCString(), "0.500000");

    // Per-node timelines are keyed by timeline id. Each one is a dictionary from property name to
    // that property's keyframes.
    CCDictionary* props = static_cast<CCDictionary*>(am->getNodeSequences(root)->objectForKey(0));
    ASSERT_NE(props, nullptr);
    CCBSequenceProperty* pos = static_cast<CCBSequenceProperty*>(props->objectForKey(std::string("position")));
    ASSERT_EQ(pos->getKeyframes()->count(), 2u);
    CCBKeyframe* k1 = static_cast<CCBKeyframe*>(pos->getKeyframes()->objectAtIndex(1));
    EXPECT_EQ(k1->getEasingType(), kCCBKeyframeEasingCubicIn);
    // The option written with the cubic-in keyframe survives. The colour's keyframe, written
    // without an option, reads 0.
    EXPECT_FLOAT_EQ(k1->getEasingOpt(), 2.0f);
    CCArray* xy = static_cast<CCArray*>(k1->getValue());
    EXPECT_FLOAT_EQ(static_cast<CCBValue*>(xy->objectAtIndex(0))->getFloatValue(), 30);
    EXPECT_FLOAT_EQ(static_cast<CCBValue*>(xy->objectAtIndex(1))->getFloatValue(), 40);
    CCBSequenceProperty* color = static_cast<CCBSequenceProperty*>(props->objectForKey(std::string("color")));
    CCBKeyframe* ck = static_cast<CCBKeyframe*>(color->getKeyframes()->objectAtIndex(0));
    EXPECT_FLOAT_EQ(ck->getEasingOpt(), 0);
    EXPECT_EQ(static_cast<ccColor3BWapper*>(ck->getValue())->getColor().b, 3);
    CCBSequenceProperty* tag = static_cast<CCBSequenceProperty*>(props->objectForKey(std::string("tag")));
    // The integer property's keyframe keeps a null value, because the reader decodes none for this
    // type.
    EXPECT_EQ(static_cast<CCBKeyframe*>(tag->getKeyframes()->objectAtIndex(0))->getValue(), nullptr);
}

TEST(CCBReaderDocument, MemberAssignmentAsksTargetThenReader) {
    for (bool ownerTakes : {false, true}) {
        rztest::PoolScope pool;
        CCBFileWriter w;
        writeEmptyPreamble(w);
        writePlainNode(w, "Node", 1);
        // The child's member goes to the owner under the name button.
        writePlainNode(w, "Node", 0, kCCBTargetTypeOwner, "button");
        OwnerObject* owner = new OwnerObject();
        owner->answer = ownerTakes;
        Assigner readerAssigner;
        // The second argument is the reader's own assigner, which is asked only after the owner
        // declines.
        CCBReader* reader = new CCBReader(libraryOf({{"Node", rztest::ProbeLoader::create()}}), &readerAssigner);
        reader->autorelease();
        ASSERT_NE(rztest::readBytes(reader, w.finish(), owner), nullptr);
        EXPECT_EQ(owner->asked, std::vector<std::string>{"button"});
        // When the owner answers true the reader's assigner is never asked; when it answers false
        // it is asked once.
        EXPECT_EQ(readerAssigner.asked.size(), ownerTakes ? 0u : 1u);
        owner->release();  // the reader keeps it until the pool lets the reader go
    }
}

TEST(CCBReaderDocument, CustomPropertiesOnlyForAssigningNodes) {
    for (bool assigning : {false, true}) {
        rztest::PoolScope pool;
        CCBFileWriter w;
        writeEmptyPreamble(w);
        writePlainNode(w, "Node");
        rztest::ProbeLoader* loader = rztest::ProbeLoader::create();
        AssigningNode* made = nullptr;
        loader->make = [&]() -> CCNode* {
            // A plain node is not an assigner, so its custom property is offered to nobody.
            if (!assigning) return CCNode::create();
            made = AssigningNode::create();
            return made;
        };
        loader->parse = [&](CCNode*, CCNode*, CCBReader* r) {
            r->readInt(false);
            r->readInt(false);
            // The loader collects custom properties while parsing. The reader then offers each one
            // to the node if the node assigns, and on refusal to the reader's own assigner.
            loader->customProperties()->setObject(CCBValue::create(3), "level");
        };
        Assigner readerAssigner;
        CCBReader* reader = new CCBReader(libraryOf({{"Node", loader}}), &readerAssigner);
        reader->autorelease();
        ASSERT_NE(rztest::readBytes(reader, w.finish()), nullptr);
        if (assigning) {
            EXPECT_EQ(made->asked, std::vector<std::string>{"custom:level"});
        }
        // The assigning node answers false by default, so the reader's assigner is asked next. For
        // a plain node neither is asked.
        EXPECT_EQ(readerAssigner.asked.size(), assigning ? 1u : 0u);
    }
}

TEST(CCBReaderDocument, NodeLoadedReachesNodeOrListenerNeverBoth) {
    rztest::PoolScope pool;
    CCBFileWriter w;
    writeEmptyPreamble(w);
    writePlainNode(w, "Node", 1);
    writePlainNode(w, "Listening");
    rztest::ProbeLoader* listening = rztest::ProbeLoader::create();
    ListeningNode* child = nullptr;
    listening->make = [&]() -> CCNode* { return child = ListeningNode::create(); };
    Listener listener;
    // The fourth argument is the reader's listener; the second and third are left null.
    CCBReader* reader = new CCBReader(libraryOf({{"Node", rztest::ProbeLoader::create()}, {"Listening", listening}}),
                                      nullptr, nullptr, &listener);
    reader->autorelease();
    CCNode* root = rztest::readBytes(reader, w.finish());
    ASSERT_NE(root, nullptr);
    // The listening child is told of itself once, and the reader's listener hears only of the
    // plain root.
    EXPECT_EQ(child->told, std::vector<CCNode*>{child});
    EXPECT_EQ(listener.told, std::vector<CCNode*>{root});
}

TEST(CCBReaderDocument, FileNames) {
    rztest::TempDir dir;
    // Each file holds one record whose class picks the probe loader, and so the root's tag, which
    // tells which file was read.
    auto writeDoc = [&](const std::string& name, const std::string& cls) {
        CCBFileWriter w;
        writeEmptyPreamble(w);
        writePlainNode(w, cls);
        const Bytes b = w.finish();
        dir.write(name, std::string(b.begin(), b.end()));
    };
    writeDoc("scene.ccbi", "Plain");
    writeDoc("scene.CCBI.ccbi", "Upper");
    struct Case {
        const char* name;
        int tag;  // 0: nothing read
    } cases[] = {{"scene", 1}, {"scene.ccbi", 1}, {"scene.CCBI", 2}, {"missing", 0}};
    // A name that lacks the lowercase .ccbi extension gets it appended. So scene finds scene.ccbi,
    // scene.ccbi is used as is, and scene.CCBI becomes scene.CCBI.ccbi with tag 2. A missing file
    // reads nothing.
    for (const Case& c : cases) {
        rztest::PoolScope pool;
        // The capture only silences the output of the missing file.
        rztest::StdoutCapture quiet;
        CCBReader* reader = rztest::readerWith(
            libraryOf({{"Plain", rztest::ProbeLoader::create(1)}, {"Upper", rztest::ProbeLoader::create(2)}}));
        CCNode* root = reader->readNodeGraphFromFile((dir / c.name).c_str());
        EXPECT_EQ(root ? root->getTag() : 0, c.tag) << c.name;
    }
    rztest::PoolScope pool;
    // An empty path reads nothing, even with an empty library.
    EXPECT_EQ(rztest::readerWith(CCNodeLoaderLibrary::library())->readNodeGraphFromFile(""), nullptr);
}

// A scene holds the document's root as its only child, and nothing when no node was read.
TEST(CCBReaderDocument, SceneAroundTheRoot) {
    rztest::TempDir dir;
    CCBFileWriter w;
    writeEmptyPreamble(w);
    writePlainNode(w, "Plain");
    const Bytes b = w.finish();
    dir.write("scene.ccbi", std::string(b.begin(), b.end()));
    struct Case {
        const char* name;
        unsigned children;
    } cases[] = {{"scene", 1}, {"missing", 0}};
    for (const Case& c : cases) {
        rztest::PoolScope pool;
        rztest::StdoutCapture quiet;
        // Tag 5 marks the root the probe loader made.
        CCBReader* reader = rztest::readerWith(libraryOf({{"Plain", rztest::ProbeLoader::create(5)}}));
        // The scene is made even when the file is missing, and is then empty. The size passed in
        // becomes the manager's container size.
        CCScene* scene = reader->createSceneWithNodeGraphFromFile((dir / c.name).c_str(), nullptr, CCSize(10, 20));
        ASSERT_NE(scene, nullptr) << c.name;
        ASSERT_EQ(scene->getChildrenCount(), c.children) << c.name;
        if (c.children) {
            CCNode* root = static_cast<CCNode*>(scene->getChildren()->objectAtIndex(0));
            EXPECT_EQ(root->getTag(), 5);
            EXPECT_EQ(root->getUserObject(), reader->getAnimationManager());
            // Height 20 is the size passed in, as the manager reports it when given null.
            EXPECT_EQ(reader->getAnimationManager()->getContainerSize(nullptr).height, 20);
        }
    }
}

TEST(CCBReaderDocument, PathHelpers) {
    EXPECT_EQ(CCBReader::deletePathExtension("sub.ccb"), "sub");
    EXPECT_EQ(CCBReader::deletePathExtension("sub"), "sub");
    // The extension is cut at the first dot even when that dot lies in a directory name:
    // ui.v2/panel becomes ui.
    EXPECT_EQ(CCBReader::deletePathExtension("ui.v2/panel"), "ui");
    EXPECT_EQ(CCBReader::lastPathComponent("a/b/c.png"), "c.png");
    // Without a slash, the whole name is the last component.
    EXPECT_EQ(CCBReader::lastPathComponent("c.png"), "c.png");
}

TEST(CCBReaderDocument, NestedDocuments) {
    rztest::TempDir dir;
    auto writeDoc = [&](const std::string& name, const std::function<void(CCBFileWriter&)>& body) {
        CCBFileWriter w;
        writeEmptyPreamble(w);
        body(w);
        const Bytes b = w.finish();
        dir.write(name, std::string(b.begin(), b.end()));
    };
    // sub.ccbi: a listening root; self.ccbi embeds itself.
    writeDoc("sub.ccbi", [](CCBFileWriter& w) { writePlainNode(w, "Listening"); });
    // A placeholder record that names its own file, so reading it embeds itself again and again
    // until the nesting bound stops it.
    writeDoc("self.ccbi", [](CCBFileWriter& w) {
        w.writeNodeHead("CCBFile");
        // A placeholder record: no timelines, the nested file name in place of a property block,
        // then no children.
        w.writeUInt(0);
        w.writeCachedString("self.ccb");
        w.writeUInt(0);
    });
    // The placeholder's property block here is just the nested file name.
    auto fileLoader = [&]() {
        rztest::ProbeLoader* l = rztest::ProbeLoader::create();
        l->make = []() -> CCNode* { return CCBFile::create(); };
        // Reads the name, then the nested document with the placeholder's parent, and embeds
        // whatever root comes back, null included.
        l->parse = [&dir](CCNode* node, CCNode* parent, CCBReader* r) {
            const std::string name = r->readCachedString();
            static_cast<CCBFile*>(node)->setEmbeddedNode(r->readNestedDocument((dir / name).c_str(), parent));
        };
        return l;
    };
    // The placeholder may name the file with .ccb or with no extension; both reach sub.ccbi.
    for (const char* name : {"sub.ccb", "sub"}) {
        rztest::PoolScope pool;
        CCBFileWriter w;
        writeEmptyPreamble(w);
        writePlainNode(w, "Node", 1);
        // The placeholder takes no member assignment.
        w.writeNodeHead("CCBFile", kCCBTargetTypeNone);
        w.writeUInt(0);
        w.writeCachedString(name);
        w.writeUInt(0);
        rztest::ProbeLoader* listening = rztest::ProbeLoader::create();
        std::vector<ListeningNode*> made;
        listening->make = [&]() -> CCNode* {
            made.push_back(ListeningNode::create());
            // Hidden when made; reading it into the outer document leaves it visible, as checked
            // below.
            made.back()->setVisible(false);
            return made.back();
        };
        CCBReader* reader = rztest::readerWith(
            libraryOf({{"Node", rztest::ProbeLoader::create()}, {"Listening", listening}, {"CCBFile", fileLoader()}}));
        CCNode* root = rztest::readBytes(reader, w.finish());
        ASSERT_NE(root, nullptr) << name;
        ASSERT_EQ(made.size(), 1u);
        ASSERT_EQ(root->getChildren()->count(), 1u);
        // The nested root takes the placeholder's place as the outer root's only child.
        EXPECT_EQ(root->getChildren()->objectAtIndex(0), made[0]);
        EXPECT_TRUE(made[0]->isVisible());
        EXPECT_EQ(made[0]->told.size(), 1u);  // told by its own reading only
        // Each document root has its own manager as user object.
        ASSERT_NE(made[0]->getUserObject(), nullptr);
        EXPECT_NE(made[0]->getUserObject(), reader->getAnimationManager());
        EXPECT_EQ(root->getUserObject(), reader->getAnimationManager());
    }
    rztest::PoolScope pool;
    rztest::StdoutCapture out;
    CCBReader* reader = rztest::readerWith(libraryOf({{"CCBFile", fileLoader()}}));
    // A self-embedding document fails as a whole, with one line naming the nesting bound.
    EXPECT_EQ(reader->readNodeGraphFromFile((dir / "self.ccbi").c_str()), nullptr);
    const std::vector<std::string> lines = out.TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("nested documents deeper than"), std::string::npos);
}

namespace {
// Sets the flag it points at when destroyed, so the test can see whether the root was freed.
struct DyingNode : CCNode {
    bool* pGone = nullptr;
    ~DyingNode() override { *pGone = true; }
};
}  // namespace

TEST(CCBReaderDocument, ScriptControlledRootNamingItselfIsStillFreed) {
    bool gone = false;
    {
        rztest::PoolScope pool;
        // Passing true writes a script-controlled document; its root head below also names
        // MainController as the document controller.
        CCBFileWriter w(true);
        writeEmptyPreamble(w);
        // The root names itself as a DocumentRoot outlet called self.
        w.writeNodeHead("Node", kCCBTargetTypeDocumentRoot, "self", "MainController");
        w.writeUInt(0);
        w.writeUInt(0);
        w.writeUInt(0);
        w.writeUInt(0);
        rztest::ProbeLoader* loader = rztest::ProbeLoader::create();
        loader->make = [&]() -> CCNode* {
            DyingNode* node = new DyingNode();
            node->pGone = &gone;
            node->init();
            node->autorelease();
            return node;
        };
        CCBReader* reader = rztest::readerWith(libraryOf({{"Node", loader}}));
        CCNode* root = rztest::readBytes(reader, w.finish());
        ASSERT_NE(root, nullptr);
        CCBAnimationManager* am = reader->getAnimationManager();
        EXPECT_EQ(am->getDocumentControllerName(), "MainController");
        EXPECT_EQ(am->getDocumentOutletNames(), std::vector<std::string>{"self"});
        EXPECT_EQ(am->getDocumentOutletNodes()->objectAtIndex(0), root);
        EXPECT_EQ(reader->getNodesWithAnimationManagers()->objectAtIndex(0), root);
        EXPECT_FALSE(gone);
    }
    // Although the manager and the reader both referred to it, the root's destructor has run once
    // the pool scope ended.
    EXPECT_TRUE(gone);
}

namespace {
// Names in a CCArray of CCString, for comparing.
std::vector<std::string> namesOf(CCArray* names) {
    std::vector<std::string> out;
    // A null array gives an empty list.
    for (unsigned i = 0; names && i < names->count(); ++i) {
        out.push_back(static_cast<CCString*>(names->objectAtIndex(i))->m_sString);
    }
    return out;
}
}  // namespace

// Who is asked for a member: the root for DocumentRoot, the owner for Owner, nobody
// for other targets or a missing owner; a script-controlled document asks nobody and
// collects owner outlets instead.
TEST(CCBReaderDocument, MemberTargetsByAssignmentType) {
    // Each case sets whether the file is script-controlled, the member's target type, whether
    // there is an owner and the root's answer. It then lists who is asked for label, how often the
    // reader's assigner is asked and which owner outlets are collected.
    struct Case {
        const char* what;
        bool script;
        uint32_t target;
        bool withOwner;
        bool rootAnswers;
        std::vector<std::string> rootAsked, ownerAsked;
        size_t readerAsked;
        std::vector<std::string> ownerOutlets;
    } cases[] = {
        {"document root takes it", false, kCCBTargetTypeDocumentRoot, true, true, {"label"}, {}, 0, {}},
        {"document root refuses", false, kCCBTargetTypeDocumentRoot, true, false, {"label"}, {}, 1, {}},
        {"owner", false, kCCBTargetTypeOwner, true, true, {}, {"label"}, 0, {}},
        {"no owner: nobody", false, kCCBTargetTypeOwner, false, true, {}, {}, 0, {}},
        {"other target: nobody", false, 3, true, true, {}, {}, 0, {}},
        {"script: owner outlet", true, kCCBTargetTypeOwner, true, true, {}, {}, 0, {"label"}},
    };
    for (const Case& c : cases) {
        rztest::PoolScope pool;
        // c.script picks a script-controlled document.
        CCBFileWriter w(c.script);
        writeEmptyPreamble(w);
        writePlainNode(w, "Root", 1);
        writePlainNode(w, "Node", 0, c.target, "label");
        rztest::ProbeLoader* rootLoader = rztest::ProbeLoader::create();
        AssigningNode* rootNode = nullptr;
        rootLoader->make = [&]() -> CCNode* {
            rootNode = AssigningNode::create();
            // The root is the AssigningNode that a DocumentRoot member is offered to; when it
            // refuses, the reader's assigner gets the member.
            rootNode->answer = c.rootAnswers;
            return rootNode;
        };
        // Without an owner, an Owner-targeted member is offered to nobody, not even the reader's
        // assigner.
        OwnerObject* owner = c.withOwner ? new OwnerObject() : nullptr;
        if (owner) owner->answer = true;
        Assigner readerAssigner;
        CCBReader* reader =
            new CCBReader(libraryOf({{"Root", rootLoader}, {"Node", rztest::ProbeLoader::create()}}), &readerAssigner);
        reader->autorelease();
        CCNode* root = rztest::readBytes(reader, w.finish(), owner);
        ASSERT_NE(root, nullptr) << c.what;
        EXPECT_EQ(rootNode->asked, c.rootAsked) << c.what;
        EXPECT_EQ(owner ? owner->asked : std::vector<std::string>{}, c.ownerAsked) << c.what;
        EXPECT_EQ(readerAssigner.asked.size(), c.readerAsked) << c.what;
        // Only script-controlled reading records outlets. Otherwise the names array is empty or
        // absent, and both read as an empty list.
        EXPECT_EQ(namesOf(reader->getOwnerOutletNames()), c.ownerOutlets) << c.what;
        if (!c.ownerOutlets.empty()) {
            // The outlet node is the child record's node, the one named label.
            EXPECT_EQ(reader->getOwnerOutletNodes()->objectAtIndex(0), root->getChildren()->objectAtIndex(0));
        }
        if (owner) owner->release();
    }
}

TEST(CCBReaderDocument, ScriptControlledDocumentsHandOutNoCustomProperties) {
    rztest::PoolScope pool;
    CCBFileWriter w(true);
    writeEmptyPreamble(w);
    writePlainNode(w, "Node");
    rztest::ProbeLoader* loader = rztest::ProbeLoader::create();
    AssigningNode* made = nullptr;
    // The only node assigns, so outside script control it would be offered level. Here neither it
    // nor the reader's assigner is asked.
    loader->make = [&]() -> CCNode* { return made = AssigningNode::create(); };
    loader->parse = [&](CCNode*, CCNode*, CCBReader* r) {
        r->readInt(false);
        r->readInt(false);
        loader->customProperties()->setObject(CCBValue::create(3), "level");
    };
    Assigner readerAssigner;
    CCBReader* reader = new CCBReader(libraryOf({{"Node", loader}}), &readerAssigner);
    reader->autorelease();
    ASSERT_NE(rztest::readBytes(reader, w.finish()), nullptr);
    EXPECT_TRUE(made->asked.empty());
    EXPECT_TRUE(readerAssigner.asked.empty());
}

// A nested script-controlled document read without an owner gives its owner
// outlets and callbacks to the embedding document; with an owner it keeps them.
TEST(CCBReaderDocument, NestedScriptOwnerListsJoinTheParentsWithoutAnOwner) {
    rztest::TempDir dir;
    {
        CCBFileWriter w(true);
        writeEmptyPreamble(w);
        // The inner document's root is the Callback record, an owner outlet named innerOutlet.
        writePlainNode(w, "Callback", 0, kCCBTargetTypeOwner, "innerOutlet");
        const Bytes b = w.finish();
        dir.write("inner.ccbi", std::string(b.begin(), b.end()));
    }
    for (bool withOwner : {false, true}) {
        rztest::PoolScope pool;
        CCBFileWriter w(true);
        writeEmptyPreamble(w);
        // The outer root is an owner outlet named outerOutlet, with the placeholder as its one
        // child.
        writePlainNode(w, "Node", 1, kCCBTargetTypeOwner, "outerOutlet");
        w.writeNodeHead("CCBFile");
        w.writeUInt(0);
        w.writeCachedString("inner.ccb");
        w.writeUInt(0);
        rztest::ProbeLoader* fileLoader = rztest::ProbeLoader::create();
        fileLoader->make = []() -> CCNode* { return CCBFile::create(); };
        fileLoader->parse = [&dir](CCNode* node, CCNode* parent, CCBReader* r) {
            const std::string name = r->readCachedString();
            static_cast<CCBFile*>(node)->setEmbeddedNode(r->readNestedDocument((dir / name).c_str(), parent));
        };
        // The nested root names a callback for the owner while its properties are read.
        rztest::ProbeLoader* callbackLoader = rztest::ProbeLoader::create();
        callbackLoader->parse = [](CCNode* node, CCNode*, CCBReader* r) {
            r->readInt(false);
            r->readInt(false);
            r->addOwnerCallbackName("onInner");
            r->addOwnerCallbackNode(node);
        };
        // A plain CCObject is enough as owner, since no one is asked in a script-controlled
        // document and only the owner's presence matters.
        CCObject* owner = withOwner ? new CCObject() : nullptr;
        CCBReader* reader = rztest::readerWith(libraryOf(
            {{"Node", rztest::ProbeLoader::create()}, {"Callback", callbackLoader}, {"CCBFile", fileLoader}}));
        CCNode* root = rztest::readBytes(reader, w.finish(), owner);
        ASSERT_NE(root, nullptr) << withOwner;
        ASSERT_EQ(root->getChildrenCount(), 1u);
        CCNode* inner = static_cast<CCNode*>(root->getChildren()->objectAtIndex(0));
        // With an owner, the nested reading keeps its own lists, so the outer reader sees only its
        // own outlet and no callbacks.
        if (withOwner) {
            EXPECT_EQ(namesOf(reader->getOwnerOutletNames()), std::vector<std::string>{"outerOutlet"});
            EXPECT_TRUE(namesOf(reader->getOwnerCallbackNames()).empty());
        } else {
            // The root's own member is assigned before its children are read.
            EXPECT_EQ(namesOf(reader->getOwnerOutletNames()), (std::vector<std::string>{"outerOutlet", "innerOutlet"}));
            EXPECT_EQ(reader->getOwnerOutletNodes()->objectAtIndex(0), root);
            EXPECT_EQ(reader->getOwnerOutletNodes()->objectAtIndex(1), inner);
            EXPECT_EQ(namesOf(reader->getOwnerCallbackNames()), std::vector<std::string>{"onInner"});
            EXPECT_EQ(reader->getOwnerCallbackNodes()->objectAtIndex(0), inner);
        }
        if (owner) owner->release();
    }
}

// A placeholder whose nested document gave no root leaves its record without a
// node: its children are read past and the parent goes on with its next child.
TEST(CCBReaderDocument, PlaceholderWithoutEmbeddedNodeGivesNoNode) {
    rztest::PoolScope pool;
    CCBFileWriter w;
    writeEmptyPreamble(w);
    writePlainNode(w, "Node", 2);
    // Its loader sets only make, so no nested document is read and the placeholder is left with no
    // embedded node.
    writePlainNode(w, "CCBFile", 1);
    // The placeholder's one child, which is read but not added to the root.
    writePlainNode(w, "Node");
    // Tag 7 lets the check find this record as the root's only child.
    writePlainNode(w, "Tagged");
    rztest::ProbeLoader* fileLoader = rztest::ProbeLoader::create();
    fileLoader->make = []() -> CCNode* { return CCBFile::create(); };
    Listener listener;
    CCBReader* reader = new CCBReader(libraryOf({{"Node", rztest::ProbeLoader::create()},
                                                 {"Tagged", rztest::ProbeLoader::create(7)},
                                                 {"CCBFile", fileLoader}}),
                                      nullptr, nullptr, &listener);
    reader->autorelease();
    CCNode* root = rztest::readBytes(reader, w.finish());
    ASSERT_NE(root, nullptr);
    // Two child records give one child, because the placeholder's record yields no node.
    ASSERT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(static_cast<CCNode*>(root->getChildren()->objectAtIndex(0))->getTag(), 7);
    // The placeholder's child, read without a parent, is told; the placeholder is not.
    EXPECT_EQ(listener.told.size(), 3u);
}

namespace {
// Takes members only: custom properties get the interface's own answer.
struct MembersOnlyNode : CCNode, CCBMemberVariableAssigner {
    static MembersOnlyNode* create() {
        MembersOnlyNode* n = new MembersOnlyNode();
        n->init();
        n->autorelease();
        return n;
    }
    // Takes every member. Custom properties fall to the interface's own method, which declines
    // them.
    bool onAssignCCBMemberVariable(CCObject*, const char*, CCNode*) override { return true; }
};
}  // namespace

// An assigner that does not take custom properties answers false to each, so the
// reader's assigner is asked next.
TEST(CCBReaderDocument, CustomPropertiesNotTakenByDefault) {
    rztest::PoolScope pool;
    CCBFileWriter w;
    writeEmptyPreamble(w);
    writePlainNode(w, "Node");
    rztest::ProbeLoader* loader = rztest::ProbeLoader::create();
    loader->make = []() -> CCNode* { return MembersOnlyNode::create(); };
    loader->parse = [&](CCNode*, CCNode*, CCBReader* r) {
        r->readInt(false);
        r->readInt(false);
        loader->customProperties()->setObject(CCBValue::create(1.5f), "speed");
        loader->customProperties()->setObject(CCBValue::create(true), "boss");
    };
    Assigner readerAssigner;
    CCBReader* reader = new CCBReader(libraryOf({{"Node", loader}}), &readerAssigner);
    reader->autorelease();
    ASSERT_NE(rztest::readBytes(reader, w.finish()), nullptr);
    // Both values are offered in the order they were set, float 1.5 and then bool true. The node
    // declines each, which sends both on to the reader's assigner.
    EXPECT_EQ(readerAssigner.asked, (std::vector<std::string>{"custom:speed", "custom:boss"}));
}

// A node's timelines read from a file play alike whether or not someone asked for
// them as dictionaries first; once asked, the dictionaries are what plays, keyframes
// added to them included.
TEST(CCBReaderDocument, TimelinesPlayAlikeAfterAskedForAsDictionaries) {
    CCBFileWriter w;
    // One timeline, move, 3 s long and chained to nothing.
    w.writeUInt(1);
    w.writeTimeline(3, "move", 0, -1);
    w.writeSInt(-1);  // started by hand
    // The root's head; the child record that follows is its only child.
    w.writePlainNodeHead("Node", 0);
    w.writeUInt(1);  // one child
    w.writeNodeHead("Node");
    // The child animates position in timeline 0, from (10, 20) at 0 s to (30, 40) at 1 s.
    w.writeUInt(1);  // one timeline of the child
    w.writeUInt(0);
    w.writeUInt(1);
    w.writeCachedString("position");
    w.writeUInt(kCCBPropTypePosition);
    w.writeUInt(2);
    w.writeKeyframeHead(0, kCCBKeyframeEasingLinear);
    w.writePoint(10, 20);
    w.writeKeyframeHead(1, kCCBKeyframeEasingLinear);
    w.writePoint(30, 40);
    // Then comes its one regular property, position (1, 2), which the first keyframe overrides
    // when the timeline starts.
    w.writePropertyCounts(1);
    w.writePropertyHead(kCCBPropTypePosition, "position");
    w.writePosition(1, 2, kCCBPositionTypeRelativeBottomLeft);
    w.writeUInt(0);
    const Bytes document = w.finish();

    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    for (bool asked : {false, true}) {
        rztest::PoolScope pool;
        // Uses the stock loader, so the position property is parsed by the engine's own code.
        CCBReader* reader = rztest::readerWith(libraryOf({{"Node", CCNodeLoader::loader()}}));
        CCNode* root = rztest::readBytes(reader, document);
        ASSERT_NE(root, nullptr);
        CCNode* child = static_cast<CCNode*>(root->getChildren()->objectAtIndex(0));
        CCBAnimationManager* am = reader->getAnimationManager();
        if (asked) {
            // Asks for the child's timelines as dictionaries, then adds a third keyframe at 2 s to
            // (50, 60), which the run must then play too.
            CCDictionary* props = static_cast<CCDictionary*>(am->getNodeSequences(child)->objectForKey(0));
            CCBSequenceProperty* position =
                static_cast<CCBSequenceProperty*>(props->objectForKey(std::string("position")));
            ASSERT_EQ(position->getKeyframes()->count(), 2u);
            CCBKeyframe* third = new CCBKeyframe();
            third->setTime(2);
            third->setEasingType(kCCBKeyframeEasingLinear);
            third->setValue(CCArray::create(CCBValue::create(50.0f), CCBValue::create(60.0f), nullptr));
            position->getKeyframes()->addObject(third);
            // The keyframe array holds its own reference, and this drops the one from new.
            third->release();
        }
        root->onEnter();  // actions of nodes off the stage stay paused
        // Starts timeline 0. The first keyframe's value is applied at once, as the next checks
        // show.
        am->runAnimations(0, 0);
        EXPECT_FLOAT_EQ(child->getPosition().x, 10) << asked;
        EXPECT_FLOAT_EQ(child->getPosition().y, 20) << asked;
        scheduler->update(0);  // the first frame takes no time
        // Thirty-two steps of 1/16 s make 2 s: without the added keyframe the child ends at (30,
        // 40), and with it at (50, 60).
        for (int i = 0; i < 32; ++i) scheduler->update(1.0f / 16);  // 2 s
        EXPECT_FLOAT_EQ(child->getPosition().x, asked ? 50 : 30) << asked;
        EXPECT_FLOAT_EQ(child->getPosition().y, asked ? 60 : 40) << asked;
        // Exit and cleanup stop this pass's actions, because the same scheduler runs the next
        // pass.
        root->onExit();
        root->cleanup();
    }
}

// A property named twice in one timeline of a record is the later one, read or asked
// for as dictionaries; the next record's timelines are its own.
TEST(CCBReaderDocument, PropertyNamedTwiceInATimelineIsTheLaterOne) {
    CCBFileWriter w;
    w.writeUInt(1);
    w.writeTimeline(3, "move", 0, -1);
    w.writeSInt(-1);  // started by hand
    // The root has two children, and each has one timeline, id 0, that animates position.
    w.writePlainNodeHead("Node", 0);
    w.writeUInt(2);  // two children
    for (float first : {10.0f, 70.0f}) {
        w.writeNodeHead("Node");
        w.writeUInt(1);  // one timeline of the child
        w.writeUInt(0);
        // The first child names position twice in the same timeline; the second child names it
        // once.
        w.writeUInt(first == 10 ? 2 : 1);
        // x takes 10 and 30 for the first child (both below 50) but only 70 for the second (below
        // 90). Each entry's first keyframe is (x, x + 1).
        for (float x = first; x < first + (first == 10 ? 40 : 20); x += 20) {
            w.writeCachedString("position");
            w.writeUInt(kCCBPropTypePosition);
            w.writeUInt(2);
            w.writeKeyframeHead(0, kCCBKeyframeEasingLinear);
            w.writePoint(x, x + 1);
            w.writeKeyframeHead(1, kCCBKeyframeEasingLinear);
            w.writePoint(x + 5, x + 6);
        }
        w.writePropertyCounts(1);
        w.writePropertyHead(kCCBPropTypePosition, "position");
        w.writePosition(1, 2, kCCBPositionTypeRelativeBottomLeft);
        w.writeUInt(0);
    }
    const Bytes document = w.finish();

    for (bool asked : {false, true}) {
        rztest::PoolScope pool;
        CCBReader* reader = rztest::readerWith(libraryOf({{"Node", CCNodeLoader::loader()}}));
        CCNode* root = rztest::readBytes(reader, document);
        ASSERT_NE(root, nullptr);
        CCBAnimationManager* am = reader->getAnimationManager();
        CCNode* children[2];
        for (unsigned i = 0; i < 2; ++i) children[i] = static_cast<CCNode*>(root->getChildren()->objectAtIndex(i));
        if (asked) {
            for (CCNode* child : children) {
                CCDictionary* props = static_cast<CCDictionary*>(am->getNodeSequences(child)->objectForKey(0));
                // Duplicates collapse, so each child has one position entry with two keyframes.
                ASSERT_EQ(props->count(), 1u);
                CCBSequenceProperty* position =
                    static_cast<CCBSequenceProperty*>(props->objectForKey(std::string("position")));
                EXPECT_EQ(position->getKeyframes()->count(), 2u);
            }
        }
        root->onEnter();
        am->runAnimations(0, 0);
        // The first child sits at (30, 31) because its later entry wins. The second sits at (70,
        // 71), showing nothing from the first child's timelines carries over.
        EXPECT_FLOAT_EQ(children[0]->getPosition().x, 30) << asked;
        EXPECT_FLOAT_EQ(children[0]->getPosition().y, 31) << asked;
        EXPECT_FLOAT_EQ(children[1]->getPosition().x, 70) << asked;
        EXPECT_FLOAT_EQ(children[1]->getPosition().y, 71) << asked;
        root->onExit();
        root->cleanup();
    }
}

namespace {

// One keyframe of every value form the reader decodes, as written and as read back.
struct KeyframeCase {
    const char* name;
    // The property type picks how the value is written and how it is read back.
    int type;
    float time;
    int easing;
    float option;
    std::vector<float> numbers;  // a number or pair; a flag, byte or colour as its bytes
};

const std::vector<KeyframeCase>& keyframeCases() {
    // Names repeat here: in the one timeline only the last case of each name survives and is
    // checked, so visible ends as the byte 7.
    static const std::vector<KeyframeCase> kCases = {
        {"position", kCCBPropTypePosition, 0, kCCBKeyframeEasingLinear, 0, {10, 20}},
        {"position", kCCBPropTypePosition, 1, kCCBKeyframeEasingCubicIn, 2, {-300, 2.25f}},
        // More than sixteen value bits: the long way reads them.
        {"position", kCCBPropTypePosition, 70000, kCCBKeyframeEasingElasticOut, 100000, {100000, -65537}},
        {"position", kCCBPropTypePosition, 0.5f, kCCBKeyframeEasingInstant, 0, {0.5f, -1}},
        {"scale", kCCBPropTypeScaleLock, 1.5f, kCCBKeyframeEasingBounceIn, 0, {2, 3}},
        {"skew", kCCBPropTypeFloatXY, 2, kCCBKeyframeEasingLinear, 0, {1, 0}},
        {"rotation", kCCBPropTypeDegrees, 3, kCCBKeyframeEasingCubicOut, 0.25f, {-45}},
        {"visible", kCCBPropTypeCheck, 4, kCCBKeyframeEasingLinear, 0, {0}},
        {"visible", kCCBPropTypeCheck, 5, kCCBKeyframeEasingLinear, 0, {7}},
        {"opacity", kCCBPropTypeByte, 6, kCCBKeyframeEasingLinear, 0, {200}},
        {"color", kCCBPropTypeColor3, 7, kCCBKeyframeEasingLinear, 0, {1, 2, 255}},
        {"tag", kCCBPropTypeInteger, 8, kCCBKeyframeEasingLinear, 0, {}},  // no value bytes
    };
    return kCases;
}

// A root animating one property a keyframe (in the cases' order), then nPad bytes the
// reading never reaches.
Bytes keyframeDocument(size_t nPad) {
    CCBFileWriter w;
    // One timeline, all, 9 s long and chained to nothing, followed by no auto-play.
    w.writeUInt(1);
    w.writeTimeline(9, "all", 0, -1);
    w.writeSInt(-1);
    w.writeNodeHead("Node");
    w.writeUInt(1);
    w.writeUInt(0);
    // One animated property per case, each with one keyframe.
    w.writeUInt(unsigned(keyframeCases().size()));
    for (const KeyframeCase& c : keyframeCases()) {
        w.writeCachedString(c.name);
        w.writeUInt(unsigned(c.type));
        w.writeUInt(1);
        w.writeKeyframeHead(c.time, unsigned(c.easing), c.option);
        // Flags, bytes and colours are written as raw bytes, one per number; the other forms are
        // written as floats.
        const bool bytes = c.type == kCCBPropTypeCheck || c.type == kCCBPropTypeByte || c.type == kCCBPropTypeColor3;
        for (float f : c.numbers) bytes ? w.writeByte(uint8_t(f)) : w.writeFloat(f);
    }
    // No regular or extra properties and no children, so the record ends right after its
    // keyframes.
    w.writePropertyCounts(0);
    w.writeUInt(0);
    Bytes document = w.finish();
    // Zero bytes are added past the record: with 64 the keyframes lie far from the end, and with 0
    // or 7 they lie near it.
    document.insert(document.end(), nPad, 0);
    return document;
}

}  // namespace

// Keyframes far from the end of the data are decoded at once, those near it read by
// checked reads: both give every value form alike, integers too wide for the quick
// reads included.
TEST(CCBReaderDocument, KeyframesReadAlikeNearAndFarFromTheEnd) {
    for (size_t nPad : {size_t(0), size_t(7), size_t(64)}) {
        rztest::PoolScope pool;
        CCBReader* reader = rztest::readerWith(libraryOf({{"Node", rztest::ProbeLoader::create()}}));
        CCNode* root = rztest::readBytes(reader, keyframeDocument(nPad));
        ASSERT_NE(root, nullptr) << nPad;
        CCDictionary* props =
            static_cast<CCDictionary*>(reader->getAnimationManager()->getNodeSequences(root)->objectForKey(0));
        ASSERT_NE(props, nullptr);
        // A later property of the same name replaces an earlier one: the last of each.
        std::map<std::string, const KeyframeCase*> last;
        // Later cases overwrite earlier ones. For position this keeps time 0.5, instant easing and
        // (0.5, -1); for visible it keeps byte 7, read as true.
        for (const KeyframeCase& c : keyframeCases()) last[c.name] = &c;
        // There is one dictionary entry per distinct name, eight here.
        ASSERT_EQ(props->count(), last.size());
        for (const auto& named : last) {
            const KeyframeCase& c = *named.second;
            SCOPED_TRACE(std::string(c.name) + " pad " + std::to_string(nPad));
            CCBSequenceProperty* prop = static_cast<CCBSequenceProperty*>(props->objectForKey(named.first));
            ASSERT_NE(prop, nullptr);
            ASSERT_EQ(prop->getKeyframes()->count(), 1u);
            CCBKeyframe* k = static_cast<CCBKeyframe*>(prop->getKeyframes()->objectAtIndex(0));
            EXPECT_FLOAT_EQ(k->getTime(), c.time);
            EXPECT_EQ(k->getEasingType(), c.easing);
            EXPECT_FLOAT_EQ(k->getEasingOpt(), c.option);
            // Each accessor's result is asserted true before its output is compared.
            const CCBAnimatedValue& v = k->value();
            float x = 0, y = 0;
            bool flag = false;
            unsigned char byte = 0;
            ccColor3B colour{};
            switch (c.type) {
                case kCCBPropTypePosition:
                case kCCBPropTypeScaleLock:
                case kCCBPropTypeFloatXY:
                    ASSERT_TRUE(v.pair(&x, &y));
                    EXPECT_FLOAT_EQ(x, c.numbers[0]);
                    EXPECT_FLOAT_EQ(y, c.numbers[1]);
                    break;
                case kCCBPropTypeDegrees:
                    ASSERT_TRUE(v.number(&x));
                    EXPECT_FLOAT_EQ(x, c.numbers[0]);
                    break;
                case kCCBPropTypeCheck:
                    ASSERT_TRUE(v.flag(&flag));
                    // Any nonzero byte reads as true, so the 7 case checks more than a 1 would.
                    EXPECT_EQ(flag, c.numbers[0] != 0);
                    break;
                case kCCBPropTypeByte:
                    ASSERT_TRUE(v.byte(&byte));
                    EXPECT_EQ(byte, c.numbers[0]);
                    break;
                case kCCBPropTypeColor3:
                    ASSERT_TRUE(v.color(&colour));
                    EXPECT_EQ(colour.r, c.numbers[0]);
                    EXPECT_EQ(colour.g, c.numbers[1]);
                    EXPECT_EQ(colour.b, c.numbers[2]);
                    break;
                // The integer case, whose keyframe decodes to an empty value.
                default: EXPECT_TRUE(v.empty());
            }
        }
        // Cleans up the root before the pool scope ends, stopping its actions and scheduled work.
        root->cleanup();
    }
}

// A timeline's property naming a string beyond the cache ends the reading with the
// same one line whether or not it lies near the end of the data.
TEST(CCBReaderDocument, TimelinePropertyBeyondTheStringCacheFailsAlike) {
    for (size_t nPad : {size_t(0), size_t(64)}) {
        CCBFileWriter w;
        // No timelines and no auto-play, then a record with one timeline, id 0, that holds one
        // property.
        w.writeUInt(0);
        w.writeSInt(-1);
        w.writeNodeHead("Node");
        w.writeUInt(1);
        w.writeUInt(0);
        w.writeUInt(1);
        w.writeUInt(900);  // the property's name: no such string
        w.writeUInt(kCCBPropTypePosition);
        // No keyframes, so the failure must come from the name alone.
        w.writeUInt(0);
        w.writePropertyCounts(0);
        w.writeUInt(0);
        Bytes document = w.finish();
        // With 64 bytes of padding the property lies far from the end, and with none it lies near
        // it, so both reading paths are compared.
        document.insert(document.end(), nPad, 0);
        rztest::PoolScope pool;
        rztest::StdoutCapture out;
        CCBReader* reader = rztest::readerWith(libraryOf({{"Node", rztest::ProbeLoader::create()}}));
        EXPECT_EQ(rztest::readBytes(reader, document), nullptr) << nPad;
        const std::vector<std::string> lines = out.TakeLines();
        ASSERT_EQ(lines.size(), 1u) << nPad;
        // Exactly one line naming the index is expected either way.
        EXPECT_NE(lines[0].find("string index 900 is beyond the string cache"), std::string::npos) << lines[0];
    }
}

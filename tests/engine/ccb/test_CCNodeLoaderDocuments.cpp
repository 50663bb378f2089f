// The node loader inside whole documents: extra properties of embedded roots, nested
// documents through the placeholder loader, callbacks resolved through the owner, the
// document root and the reader's resolver, resources from the shared caches, and
// every truncation of valid files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "EngineLogCapture.h"
#include "TempDir.h"
#include "base/CCString.h"
#include "base/CCValue.h"
#include "ccb/CCBAnimationManager.h"
#include "ccb/CCBFile.h"
#include "ccb/CCBFileLoader.h"
#include "ccb/CCBFileWriter.h"
#include "ccb/CCBProbe.h"
#include "ccb/CCBRecordingLoader.h"
#include "ccb/CCBSampleDocuments.h"
#include "gl/GLTestContext.h"
#include "platform/CCCommon.h"
#include "sprites/CCAnimation.h"
#include "sprites/CCAnimationCache.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "support/CCFileUtils.h"

using namespace e2d;
using namespace e2d::extension;
using rztest::CCBFileWriter;
using Bytes = std::vector<uint8_t>;

namespace {

using FileRecorder = rztest::RecordingLoaderOf<CCBFileLoader>;

using HookCapture = rztest::LogHookCapture;

// Registers each name and loader pair, in list order, on the library from
// CCNodeLoaderLibrary::library(), so a reader built on it finds only the loaders a test names.
CCNodeLoaderLibrary* libraryOf(std::initializer_list<std::pair<const char*, CCNodeLoader*>> loaders) {
    CCNodeLoaderLibrary* lib = CCNodeLoaderLibrary::library();
    for (auto& entry : loaders) lib->registerCCNodeLoader(entry.first, entry.second);
    return lib;
}

// Serves files from a folder by their names and records every name it is asked for.
struct FolderFiles : CCFileUtilsDelegate {
    // Installs itself as the shared file utilities' delegate for its whole lifetime and removes
    // itself on destruction, so the TempDir it refers to must be declared before it and outlive
    // it.
    explicit FolderFiles(const rztest::TempDir& d) : dir(d) { CCFileUtils::sharedFileUtils()->setDelegate(this); }
    ~FolderFiles() { CCFileUtils::sharedFileUtils()->setDelegate(nullptr); }
    // Hands the name back unchanged, so isFileExist and getFileData receive bare names and look
    // them up directly under the folder; recording here lets tests check which file names the
    // reader derived, e.g. "inner" becoming "inner.ccbi".
    const char* fullPathForFilename(const char* name) override {
        asked.insert(name);
        ++times[name];
        return name;
    }
    bool isFileExist(const char* name) override { return std::filesystem::is_regular_file(dir / name); }
    unsigned char* getFileData(const char* name, const char*, unsigned long* size) override {
        *size = 0;
        // An empty name or a file missing from the folder yields null with the size left at zero.
        if (!*name || !isFileExist(name)) return nullptr;
        const std::string bytes = rztest::TempDir::read(dir / name);
        // At least one byte is allocated so an empty file still returns a buffer, with size 0; the
        // buffer passes to the caller.
        unsigned char* data = new unsigned char[bytes.size() ? bytes.size() : 1];
        std::memcpy(data, bytes.data(), bytes.size());
        *size = bytes.size();
        return data;
    }
    // Held by reference, not copied.
    const rztest::TempDir& dir;
    // Cleared between cases by tests that check, per case, which names were asked.
    std::set<std::string> asked;
    std::map<std::string, int> times;  // how often each name was asked
};

// Copies the bytes into a string because TempDir::write takes text.
void writeFile(const rztest::TempDir& dir, const std::string& name, const Bytes& bytes) {
    dir.write(name, std::string(bytes.begin(), bytes.end()));
}

// A node of the class that resolves the selector names "onTap" (menu) and
// "onChange" (control) to its own members, and counts their calls.
struct ResolvingNode : CCNode, CCBSelectorResolver {
    // Counts calls of onTap, so a test can prove a resolved menu block really reaches this node.
    int nTaps = 0;
    // Event value last passed to onChange; 0 until a control block fires.
    unsigned uLastEvent = 0;
    // Initialised, then autoreleased, so the test's PoolScope owns the node.
    static ResolvingNode* create() {
        ResolvingNode* n = new ResolvingNode();
        n->init();
        n->autorelease();
        return n;
    }
    void onTap(CCObject*) { ++nTaps; }
    void onChange(CCObject*, CCControlEvent e) { uLastEvent = e; }
    // Only the exact name "onTap" resolves; any other name returns null, which the reader treats
    // as unresolved.
    SEL_MenuHandler onResolveCCBCCMenuItemSelector(CCObject*, const char* name) override {
        return std::string(name) == "onTap" ? menu_selector(ResolvingNode::onTap) : nullptr;
    }
    // Call-func selectors never resolve here.
    SEL_CallFuncN onResolveCCBCCCallFuncSelector(CCObject*, const char*) override { return nullptr; }
    SEL_CCControlHandler onResolveCCBCCControlSelector(CCObject*, const char* name) override {
        return std::string(name) == "onChange" ? cccontrol_selector(ResolvingNode::onChange) : nullptr;
    }
};

// Not a resolver itself: its onTap is reachable only through ReaderResolver, which lets a test
// tell the reader's resolver apart from a resolving target.
struct PlainOwner : CCObject {
    int nTaps = 0;
    void onTap(CCObject*) { ++nTaps; }
};

// A resolver outside the targets: resolves "onTap" to PlainOwner::onTap.
struct ReaderResolver : CCBSelectorResolver {
    // Every target the reader passed in, in call order; an empty list proves the reader never
    // asked this resolver.
    std::vector<CCObject*> asked;
    SEL_MenuHandler onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) override {
        asked.push_back(target);
        // Returns PlainOwner's member whatever the target, so a block resolved here must have the
        // owner as its target to be called correctly.
        return std::string(name) == "onTap" ? menu_selector(PlainOwner::onTap) : nullptr;
    }
    SEL_CallFuncN onResolveCCBCCCallFuncSelector(CCObject*, const char*) override { return nullptr; }
    // Control selectors never resolve here, so a control block on a non-resolving target stays
    // unresolved even with this resolver present.
    SEL_CCControlHandler onResolveCCBCCControlSelector(CCObject*, const char*) override { return nullptr; }
};

// A root "Node" whose only property is the block `write` writes.
Bytes rootWithBlock(bool scriptControlled, const std::function<void(CCBFileWriter&)>& write) {
    // The flag selects a script-controlled document; the head declares one property, which the
    // callback must write exactly, or the count and the bytes disagree.
    CCBFileWriter w(scriptControlled);
    rztest::writeNoTimelines(w);
    w.writePlainNodeHead("Node", 1);
    write(w);
    // Zero children closes the root node.
    w.writeUInt(0);
    return w.finish();
}

}  // namespace

// A root offers its extra properties by name; an embedding placeholder's extra
// properties go to the embedded root, the first of them only when offered, and once
// the target is the embedded root every later one is set.
TEST(CCNodeLoaderDocuments, ExtraPropertiesOfAnEmbeddedRoot) {
    // In the cases, the nested root has rotation as its one ordinary property, plus position as
    // its single extra property when bOffersPosition is set. With rotation listed first it is not
    // offered, so it is skipped; position is offered and set. With position first, it is set and
    // retargets to the embedded root, so rotation is then set as well. With nothing offered, no
    // extra is handed over.
    struct Case {
        bool bOffersPosition;  // the nested root's extra property
        // Order matters: it decides whether the first extra is offered by the nested root.
        std::vector<std::string> placeholderExtras;
        // The placeholder loader's records after its "ccbFile" record.
        std::vector<std::string> handedToEmbedded;
    } cases[] = {
        {true, {"rotation", "position"}, {"Position position (100,200)"}},
        {true, {"position", "rotation"}, {"Position position (100,200)", "Degrees rotation 90"}},
        {false, {"position"}, {}},
    };
    // Each case gets a fresh folder, file delegate and autorelease pool, so no file or node
    // carries over between cases.
    for (const Case& c : cases) {
        rztest::TempDir dir;
        FolderFiles files(dir);
        rztest::PoolScope pool;
        {
            CCBFileWriter w;
            rztest::writeNoTimelines(w);
            // One ordinary property (rotation) and one extra property (position) or none.
            w.writePlainNodeHead("Inner", 1, c.bOffersPosition ? 1 : 0);
            w.writePropertyHead(rztest::kSampleDegrees, "rotation");
            w.writeFloat(30);
            if (c.bOffersPosition) {
                w.writePropertyHead(rztest::kSamplePosition, "position");
                w.writePosition(1, 2, 0);
            }
            w.writeUInt(0);
            // Stored as "inner.ccbi", while the placeholder names "inner.ccb": the reader replaces
            // the extension, so the found file proves that derivation.
            writeFile(dir, "inner.ccbi", w.finish());
        }
        CCBFileWriter w;
        rztest::writeNoTimelines(w);
        // One ordinary property (the file name) and as many extras as the case lists.
        w.writePlainNodeHead("CCBFile", 1, uint32_t(c.placeholderExtras.size()));
        w.writePropertyHead(rztest::kSampleCCBFile, "ccbFile");
        w.writeCachedString("inner.ccb");
        for (const std::string& name : c.placeholderExtras) {
            if (name == "position") {
                w.writePropertyHead(rztest::kSamplePosition, "position");
                w.writePosition(100, 200, 0);
            } else {
                w.writePropertyHead(rztest::kSampleDegrees, "rotation");
                w.writeFloat(90);
            }
        }
        w.writeUInt(0);

        rztest::RecordingLoader* inner = rztest::RecordingLoader::create();
        // Wraps the real file loader so its property calls are recorded while it still embeds the
        // nested document.
        FileRecorder* placeholder = FileRecorder::create();
        CCBReader* reader = rztest::readerWith(libraryOf({{"Inner", inner}, {"CCBFile", placeholder}}));
        CCNode* root = rztest::readBytes(reader, w.finish());
        ASSERT_NE(root, nullptr);
        // One record per property the nested root's loader handled: its rotation, plus its own
        // position when it offers one.
        ASSERT_EQ(inner->nodes.size(), c.bOffersPosition ? 2u : 1u);
        CCNode* embedded = inner->nodes[0];
        EXPECT_EQ(root, embedded);  // the embedded root took the placeholder's place
        ASSERT_FALSE(placeholder->calls.empty());
        // The file-name property is always handled first and set on the placeholder itself.
        EXPECT_EQ(placeholder->calls[0], "CCBFile ccbFile set");
        const std::vector<std::string> rest(placeholder->calls.begin() + 1, placeholder->calls.end());
        EXPECT_EQ(rest, c.handedToEmbedded);
        // Every record after the first targets the embedded root, never the placeholder.
        for (size_t i = 1; i < placeholder->nodes.size(); ++i) EXPECT_EQ(placeholder->nodes[i], embedded);
        // The list of offered names was scratch: the root now holds its manager.
        EXPECT_NE(dynamic_cast<CCBAnimationManager*>(root->getUserObject()), nullptr);
    }
}

// The placeholder's nested document is read even when the property is for another
// platform; the record then has no node.
TEST(CCNodeLoaderDocuments, NestedDocumentOfAnotherPlatformIsReadNotEmbedded) {
    rztest::TempDir dir;
    FolderFiles files(dir);
    rztest::PoolScope pool;
    writeFile(dir, "inner.ccbi", rztest::everyPropertyDocument("Inner"));
    CCBFileWriter w;
    rztest::writeNoTimelines(w);
    // The outer root has no properties and one child, the placeholder.
    w.writePlainNodeHead("Inner", 0);
    w.writeUInt(1);
    w.writePlainNodeHead("CCBFile", 1);
    // Platform code 2 marks the file property as belonging to another platform.
    w.writePropertyHead(rztest::kSampleCCBFile, "ccbFile", 2);
    // No extension given; the reader still asks for "inner.ccbi".
    w.writeCachedString("inner");
    w.writeUInt(0);
    rztest::RecordingLoader* inner = rztest::RecordingLoader::create();
    CCBReader* reader = rztest::readerWith(libraryOf({{"Inner", inner}, {"CCBFile", CCBFileLoader::loader()}}));
    // Captures the reader's log so that it does not clutter the test output.
    rztest::StdoutCapture out;
    CCNode* root = rztest::readBytes(reader, w.finish());
    out.Take();
    ASSERT_NE(root, nullptr);
    // The nested document was read but nothing was added: the outer root keeps no child.
    EXPECT_EQ(root->getChildrenCount(), 0u);
    // The nested root's handlers ran: every property but the unresolved control block.
    EXPECT_EQ(inner->nodes.size(), 27u);
    EXPECT_TRUE(files.asked.count("inner.ccbi"));
}

TEST(CCNodeLoaderDocuments, Blocks) {
    struct Case {
        const char* label;
        uint32_t type;  // Block or BlockCCControl
        const char* selector;
        // By the cases' labels, 0 means no target type, 1 the document root, 2 the owner, and 3 a
        // type the reader does not know.
        uint32_t target;
        // Whether the root is a ResolvingNode, whether an owner is passed, and whether the reader
        // gets a ReaderResolver.
        bool bResolvingRoot, bOwner, bReaderResolver;
        const char* handed;  // the recorded call, "" for none
        const char* hook;    // the log hook's report, "" for none
    } cases[] = {
        {"no target type", rztest::kSampleBlock, "onTap", 0, true, true, true, "Block b none", ""},
        {"root resolves", rztest::kSampleBlock, "onTap", 1, true, false, false, "Block b set", ""},
        {"owner through the reader's resolver", rztest::kSampleBlock, "onTap", 2, false, true, true, "Block b set", ""},
        {"no owner", rztest::kSampleBlock, "onTap", 2, true, false, true, "Block b none",
         "Unexpected NULL target for selector."},
        {"unknown target type", rztest::kSampleBlock, "onTap", 3, true, true, true, "Block b none",
         "Unexpected NULL target for selector."},
        {"empty selector", rztest::kSampleBlock, "", 1, true, false, true, "Block b none",
         "Unexpected empty selector."},
        {"nobody resolves", rztest::kSampleBlock, "onTap", 1, false, false, false, "Block b none",
         "Skipping selector 'onTap' since no CCBSelectorResolver is present."},
        {"control on the root", rztest::kSampleBlockCCControl, "onChange", 1, true, false, false,
         "BlockCCControl b set 32", ""},
        {"control nobody resolves", rztest::kSampleBlockCCControl, "onTap", 1, true, false, true, "",
         "Skipping selector 'onTap' since no CCBSelectorResolver is present."},
    };
    // Each case runs in its own pool, with its own reader, owner and resolver.
    for (const Case& c : cases) {
        rztest::PoolScope pool;
        const Bytes doc = rootWithBlock(false, [&](CCBFileWriter& w) {
            w.writePropertyHead(c.type, "b");
            // Control blocks carry the event mask 32 besides selector and target.
            if (c.type == rztest::kSampleBlock) w.writeBlock(c.selector, c.target);
            else w.writeBlockCCControl(c.selector, c.target, 32);
        });
        rztest::RecordingLoader* loader = rztest::RecordingLoader::create();
        ResolvingNode* made = nullptr;
        // Without this, the recording loader makes a plain node, which resolves nothing.
        if (c.bResolvingRoot) {
            loader->make = [&]() -> CCNode* { return made = ResolvingNode::create(); };
        }
        // Autoreleased into the case's pool; passed to the reader only when the case asks for an
        // owner.
        PlainOwner* owner = new PlainOwner();
        owner->autorelease();
        ReaderResolver resolver;
        CCBReader* reader =
            new CCBReader(libraryOf({{"Node", loader}}), nullptr, c.bReaderResolver ? &resolver : nullptr);
        reader->autorelease();
        HookCapture hooks;
        rztest::StdoutCapture out;
        // Passing no owner is what makes the owner-target case report a null target.
        CCNode* root = reader->readNodeGraphFromData(rztest::dataOf(doc), c.bOwner ? owner : nullptr, CCSize(320, 480));
        out.Take();
        ASSERT_NE(root, nullptr) << c.label;
        // A menu block that fails still hands over a "none" record, while the unresolved control
        // block hands over nothing at all.
        EXPECT_EQ(loader->calls, *c.handed ? std::vector<std::string>{c.handed} : std::vector<std::string>{})
            << c.label;
        EXPECT_EQ(hooks.lines(), *c.hook ? std::vector<std::string>{c.hook} : std::vector<std::string>{}) << c.label;
        // Only resolved blocks go on to be called; every other case ends at the records and the
        // hook line.
        if (std::string(c.handed).find(" set") == std::string::npos) continue;
        // The block calls its target.
        if (c.type == rztest::kSampleBlock) {
            ASSERT_NE(loader->lastBlock.mTarget, nullptr);
            loader->callLastBlock();
            // When the root resolved, the tap lands on the made node; otherwise, as in the
            // reader-resolver case, on the owner.
            EXPECT_EQ(made ? made->nTaps : owner->nTaps, 1) << c.label;
            EXPECT_EQ(loader->lastBlock.mTarget, made ? static_cast<CCObject*>(made) : owner) << c.label;
        } else {
            // Control blocks in these cases resolve only on the root, so the target must be the
            // made node.
            ASSERT_EQ(loader->lastControl.mTarget, made);
            // The event 4 passed here is what onChange stores, distinct from the mask 32 written
            // in the document.
            loader->callLastControl(4);
            EXPECT_EQ(made->uLastEvent, 4u);
            EXPECT_EQ(loader->lastControl.mControlEvents, 32);
        }
    }
}

// The owner resolves itself before the reader's resolver is asked.
TEST(CCNodeLoaderDocuments, TargetResolvesBeforeTheReadersResolver) {
    // The root is a ResolvingNode and the block targets the document root, while the reader also
    // holds a resolver.
    rztest::PoolScope pool;
    const Bytes doc = rootWithBlock(false, [&](CCBFileWriter& w) {
        w.writePropertyHead(rztest::kSampleBlock, "b");
        w.writeBlock("onTap", 1);
    });
    rztest::RecordingLoader* loader = rztest::RecordingLoader::create();
    loader->make = []() -> CCNode* { return ResolvingNode::create(); };
    ReaderResolver resolver;
    CCBReader* reader = new CCBReader(libraryOf({{"Node", loader}}), nullptr, &resolver);
    reader->autorelease();
    rztest::StdoutCapture out;
    ASSERT_NE(rztest::readBytes(reader, doc), nullptr);
    out.Take();
    // The resolver was never asked, so the root's own resolution came first and ended the search.
    EXPECT_TRUE(resolver.asked.empty());
}

// In a script-controlled document blocks are collected, not resolved: document-root
// callbacks with the manager (events 1 for menu blocks), the others with the owner lists.
TEST(CCNodeLoaderDocuments, ScriptControlledBlocksAreCollected) {
    rztest::PoolScope pool;
    rztest::RecordingLoader* loader = rztest::RecordingLoader::create();
    ReaderResolver resolver;
    CCBReader* reader = new CCBReader(libraryOf({{"Node", loader}}), nullptr, &resolver);
    reader->autorelease();
    HookCapture hooks;
    rztest::StdoutCapture out;
    // The script document's root carries one menu block for the document root and one control
    // block for the owner.
    CCNode* root = rztest::readBytes(reader, rztest::scriptDocument("Node"));
    out.Take();
    ASSERT_NE(root, nullptr);
    // Neither the reader's resolver nor the log hook is involved when blocks are only collected.
    EXPECT_TRUE(resolver.asked.empty());
    EXPECT_TRUE(hooks.lines().empty());
    CCBAnimationManager* am = reader->getAnimationManager();
    EXPECT_EQ(am->getDocumentCallbackNames(), std::vector<std::string>{"onMenu"});
    ASSERT_EQ(am->getDocumentCallbackNodes()->count(), 1u);
    EXPECT_EQ(am->getDocumentCallbackNodes()->objectAtIndex(0), root);
    ASSERT_EQ(am->getDocumentCallbackControlEvents()->count(), 1u);
    // Menu blocks are collected with the event value 1.
    EXPECT_EQ(static_cast<CCInteger*>(am->getDocumentCallbackControlEvents()->objectAtIndex(0))->getValue(), 1);
    CCArray* names = reader->getOwnerCallbackNames();
    ASSERT_EQ(names->count(), 1u);
    EXPECT_EQ(static_cast<CCString*>(names->objectAtIndex(0))->m_sString, "onControl");
    EXPECT_EQ(reader->getOwnerCallbackNodes()->objectAtIndex(0), root);
    // The control block keeps the event mask written in the script document, 64.
    EXPECT_EQ(static_cast<CCInteger*>(reader->getOwnerCallbackControlEvents()->objectAtIndex(0))->getValue(), 64);
    // Neither block is handed over: a menu block of none is, a control block of none is not.
    EXPECT_EQ(loader->calls, std::vector<std::string>{"Block block none"});
}

// Sprite frames and animations come from the shared caches; the animation's file and
// name are cut to their last path component.
TEST(CCNodeLoaderDocuments, FramesAndAnimationsFromTheCaches) {
    rztest::TempDir dir;
    FolderFiles files(dir);
    rztest::PoolScope pool;
    // Puts a frame named "hero_1.png" in the shared cache, so a sprite-frame property naming it
    // can be found.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(CCSpriteFrame::create("hero.png", CCRect(0, 0, 8, 8)),
                                                                 "hero_1.png");
    // An empty animation named "walk" is enough for a lookup by that name to succeed.
    CCAnimationCache::sharedAnimationCache()->addAnimation(CCAnimation::create(), "walk");
    struct Case {
        uint32_t type;
        std::string first, second;
        const char* handed;
        std::vector<std::string> asked;  // file names asked of the file utilities
        // 0 for this platform; 2 for another one, whose value is read but not handed to the
        // loader.
        uint8_t platform;
    } cases[] = {
        {rztest::kSampleAnimation, "anims/walk.plist", "a/b/walk", "Animation p set", {"walk.plist"}, 0},
        {rztest::kSampleAnimation, "anims/run.plist", "a/", "Animation p none", {}, 0},
        {rztest::kSampleSpriteFrame, "sheet.plist", "hero_1.png", "SpriteFrame p set", {"sheet.plist"}, 0},
        {rztest::kSampleSpriteFrame, "sheet.plist", "nobody.png", "SpriteFrame p none", {"sheet.plist"}, 0},
        {rztest::kSampleSpriteFrame, "sheet.plist", "", "SpriteFrame p none", {}, 0},
        {rztest::kSampleSpriteFrame, "sheet.plist", "hero_1.png", "", {"sheet.plist"}, 2},  // loaded all the same
        {rztest::kSampleTexture, "", "", "Texture p none", {}, 0},
    };
    for (const Case& c : cases) {
        // An inner pool per case so nodes and readers from one case are gone before the next.
        rztest::PoolScope inner;
        // Per-case view of which names reached the file utilities.
        files.asked.clear();
        const Bytes bytes = rootWithBlock(false, [&](CCBFileWriter& w) {
            w.writePropertyHead(c.type, "p", c.platform);
            // Textures carry one string; frames and animations carry two, file and name.
            if (c.type == rztest::kSampleTexture) w.writeCachedString(c.first);
            else w.writeTwoStrings(c.first, c.second);
        });
        rztest::RecordingLoader* loader = rztest::RecordingLoader::create();
        CCBReader* reader = rztest::readerWith(libraryOf({{"Node", loader}}));
        rztest::StdoutCapture out;
        HookCapture hooks;
        ASSERT_NE(rztest::readBytes(reader, bytes), nullptr) << c.first << " " << c.second;
        out.Take();
        EXPECT_EQ(loader->calls, *c.handed ? std::vector<std::string>{c.handed} : std::vector<std::string>{})
            << c.first << " " << c.second;
        for (const std::string& name : c.asked) EXPECT_TRUE(files.asked.count(name)) << name;
        // Names are checked for slashes: "anims/walk.plist" and "a/b/walk" must arrive as
        // "walk.plist" and "walk".
        for (const std::string& name : files.asked) {
            EXPECT_EQ(name.find('/'), std::string::npos) << name;  // no path reaches the caches
        }
        // Cases with an empty last component ("a/") or empty names must touch no file at all.
        if (c.asked.empty()) {
            EXPECT_TRUE(files.asked.empty()) << c.first << " " << c.second;
        }
        // Any sprite-frame property with a frame name records its sheet on the reader, even when
        // the frame is missing or the property is for another platform.
        if (c.type == rztest::kSampleSpriteFrame && !c.second.empty()) {
            EXPECT_TRUE(reader->getLoadedSpriteSheets().count("sheet.plist"));
        }
    }
    // Emptied so the frame and animation added here do not leak into later tests.
    CCAnimationCache::purgeSharedAnimationCache();
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
}

// Property heads that cannot be read end the reading with a line saying why.
TEST(CCNodeLoaderDocuments, BadPropertyHeadsEndTheReading) {
    // Each case writes the bytes of one broken property head right after a root head that declares
    // one property.
    struct Case {
        const char* label;
        std::function<void(CCBFileWriter&)> write;
        const char* says;
    } cases[] = {
        {"type of 33 leading zeros", [](CCBFileWriter& w) { w.writeCode(uint64_t(1) << 33); },
         "more than 32 leading zero bits"},
        {"name beyond the cache",
         [](CCBFileWriter& w) {
             // A valid float type, but the name index 1000 lies past the document's string cache.
             w.writeUInt(rztest::kSampleFloat);
             w.writeUInt(1000);
         },
         "beyond the string cache"},
        {"type past the known ones",
         [](CCBFileWriter& w) {
             w.writePropertyHead(1000, "x");
             w.writeFloat(1);
         },
         "unknown property type 1000"},
        {"value past the end",
         [](CCBFileWriter& w) {
             // A four-float colour with only one float after it, so its value runs out.
             w.writePropertyHead(rztest::kSampleColor4FVar, "x");
             w.writeFloat(1);
         },
         "runs past the end"},
    };
    // Heads far from the end of the data are decoded at once: they fail alike (bytes
    // the reading never reaches follow them).
    for (size_t nPad : {size_t(0), size_t(32)}) {
        for (const Case& c : cases) {
            // With padding, the zeros would supply the missing value bytes, so this case only
            // applies unpadded.
            if (nPad && std::string(c.says) == "runs past the end") continue;
            rztest::PoolScope pool;
            CCBFileWriter w;
            rztest::writeNoTimelines(w);
            w.writePlainNodeHead("Node", 1);
            c.write(w);
            Bytes bytes = w.finish();
            // Zero bytes after the document are never reached by a reading that fails on the head
            // first.
            bytes.insert(bytes.end(), nPad, 0);
            rztest::StdoutCapture out;
            // The plain node loader stands in for "Node", so the failure comes from the head, not
            // from a recording loader.
            EXPECT_EQ(rztest::readBytes(rztest::readerWith(libraryOf({{"Node", CCNodeLoader::loader()}})), bytes),
                      nullptr)
                << c.label << " pad " << nPad;
            const std::vector<std::string> lines = out.TakeLines();
            ASSERT_FALSE(lines.empty()) << c.label;
            // Only the last log line must carry the reason; earlier lines may come from other
            // steps.
            EXPECT_NE(lines.back().find(c.says), std::string::npos) << c.label << ": " << lines.back();
        }
    }
}

// Every prefix of a valid document fails cleanly with one line saying it ran out;
// the whole document reads.
TEST(CCNodeLoaderDocuments, EveryTruncationFailsCleanly) {
    // Three generated documents covering properties, timelines and script callbacks, each with a
    // CCNode root.
    const std::pair<const char*, Bytes> docs[] = {
        {"every property", rztest::everyPropertyDocument("CCNode")},
        {"timelines", rztest::timelineDocument("CCNode")},
        {"script", rztest::scriptDocument("CCNode")},
    };
    for (const auto& doc : docs) {
        {
            rztest::PoolScope pool;
            rztest::StdoutCapture out;
            EXPECT_NE(
                rztest::readBytes(rztest::readerWith(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary()), doc.second),
                nullptr)
                << doc.first;
            out.Take();
        }
        // Every strict prefix, from the empty one up to one byte short of the whole.
        for (size_t n = 0; n < doc.second.size(); ++n) {
            rztest::PoolScope pool;
            HookCapture hooks;
            rztest::StdoutCapture out;
            // The prefix is a new copy, so each reading sees data that really ends at the cut.
            const Bytes prefix(doc.second.begin(), doc.second.begin() + long(n));
            EXPECT_EQ(
                rztest::readBytes(rztest::readerWith(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary()), prefix),
                nullptr)
                << doc.first << " cut at " << n;
            const std::vector<std::string> lines = out.TakeLines();
            // Prefixes of 0 to 3 bytes must fail with no line at all; from 4 bytes on the last
            // line must say the data ran out, whatever part was cut.
            if (n < 4) {
                EXPECT_TRUE(lines.empty()) << doc.first << " cut at " << n;  // no magic: silent
            } else {
                ASSERT_FALSE(lines.empty()) << doc.first << " cut at " << n;
                EXPECT_NE(lines.back().find("runs past the end"), std::string::npos)
                    << doc.first << " cut at " << n << ": " << lines.back();
            }
        }
    }
}

// The fuzz seeds are documents the default library reads whole.
TEST(CCNodeLoaderDocuments, FuzzSeedsRead) {
    // Each seed is a name and the bytes of its document; the name labels a failure.
    for (const auto& seed : rztest::ccbSeedDocuments()) {
        rztest::PoolScope pool;
        HookCapture hooks;
        rztest::StdoutCapture out;
        CCNode* root =
            rztest::readBytes(rztest::readerWith(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary()), seed.second);
        // The captured log is kept so that a failing seed prints what the reader said.
        const std::string log = out.Take();
        EXPECT_NE(root, nullptr) << seed.first << "\n" << log;
    }
}

// The embedded root replaces its placeholder: it keeps its own anchor point and
// content size, takes the placeholder's position, rotation, scales and tag, becomes
// visible, takes the placeholder's animated base values, and is told it loaded once.
TEST(CCNodeLoaderDocuments, EmbeddedRootTakesThePlaceholdersPlace) {
    rztest::TempDir dir;
    FolderFiles files(dir);
    rztest::PoolScope pool;
    {
        CCBFileWriter w;
        rztest::writeNoTimelines(w);
        // The nested root has four properties: anchor point, content size, hidden, and rotation
        // 30.
        w.writePlainNodeHead("Inner", 4);
        w.writePropertyHead(rztest::kSamplePoint, "anchorPoint");
        w.writePoint(0.25f, 0.75f);
        w.writePropertyHead(rztest::kSampleSize, "contentSize");
        w.writeSize(40, 50, 0);
        w.writePropertyHead(rztest::kSampleBool, "visible");
        w.writeBool(false);
        w.writePropertyHead(rztest::kSampleDegrees, "rotation");
        w.writeFloat(30);
        w.writeUInt(0);
        writeFile(dir, "ui.ccbi", w.finish());
    }
    CCBFileWriter w;
    rztest::writeNoTimelines(w);
    // The outer root has no properties and one child, the placeholder.
    w.writePlainNodeHead("Outer", 0);
    w.writeUInt(1);
    // Written with a full head, so that timelines can be attached to the placeholder.
    w.writeNodeHead("CCBFile");
    rztest::writeNodeTimelines(w, {{0, {{"position", rztest::kSamplePosition, {}}}}});  // a timeline animating the position
    // Five properties: file name, position, rotation, scale and tag.
    w.writePropertyCounts(5);
    w.writePropertyHead(rztest::kSampleCCBFile, "ccbFile");
    // Traced: "ui.v2/panel" is cut at its last "." to "ui", which becomes "ui.ccbi", the file
    // asked for below.
    w.writeCachedString("ui.v2/panel");  // the extension cut takes the last "." of the whole name
    w.writePropertyHead(rztest::kSamplePosition, "position");
    w.writePosition(5, 6, 0);
    w.writePropertyHead(rztest::kSampleDegrees, "rotation");
    w.writeFloat(15);
    w.writePropertyHead(rztest::kSampleScaleLock, "scale");
    w.writeScaleLock(2, 3, 0);
    w.writePropertyHead(rztest::kSampleInteger, "tag");
    w.writeInteger(9);
    w.writeUInt(0);

    rztest::RecordingLoader* inner = rztest::RecordingLoader::create();
    std::vector<CCNode*> told;
    // Records every node the reader reports as loaded, so a double report is visible.
    struct Told : CCNodeLoaderListener {
        std::vector<CCNode*>* pTold;
        void onNodeLoaded(CCNode* node, CCNodeLoader*) override { pTold->push_back(node); }
    } listener;
    listener.pTold = &told;
    // The listener goes in as the fourth constructor argument; resolver and the second argument
    // stay null.
    CCBReader* reader = new CCBReader(
        libraryOf({{"Outer", CCNodeLoader::loader()}, {"Inner", inner}, {"CCBFile", CCBFileLoader::loader()}}), nullptr,
        nullptr, &listener);
    reader->autorelease();
    CCNode* root = rztest::readBytes(reader, w.finish());
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 1u);
    // The nested root's loader handled all four of its properties.
    ASSERT_EQ(inner->nodes.size(), 4u);
    CCNode* embedded = static_cast<CCNode*>(root->getChildren()->objectAtIndex(0));
    EXPECT_EQ(embedded, inner->nodes[0]);
    // Anchor point and content size come from the nested document, not the placeholder.
    EXPECT_EQ(embedded->getAnchorPoint().x, 0.25f);
    EXPECT_EQ(embedded->getContentSize().height, 50);
    EXPECT_EQ(embedded->getPosition().x, 5);
    EXPECT_EQ(embedded->getPosition().y, 6);
    // The placeholder's rotation 15 replaces the nested root's 30.
    EXPECT_EQ(embedded->getRotation(), 15);
    EXPECT_EQ(embedded->getScaleX(), 2);
    EXPECT_EQ(embedded->getScaleY(), 3);
    EXPECT_EQ(embedded->getTag(), 9);
    // Visible even though the nested document wrote it hidden.
    EXPECT_TRUE(embedded->isVisible());
    EXPECT_TRUE(files.asked.count("ui.ccbi"));
    // Exactly one report, though the node was both the nested root and the placeholder's
    // replacement.
    EXPECT_EQ(std::count(told.begin(), told.end(), embedded), 1);
    // The placeholder's base value and timelines went with it.
    CCBAnimationManager* am = reader->getAnimationManager();
    EXPECT_NE(am->getBaseValue(embedded, "position"), nullptr);
    EXPECT_NE(am->getNodeSequences(embedded), nullptr);
}

// A sheet goes to the sprite-frame cache once per reader: a second node naming it,
// and a nested document (whose reader starts with a copy of the set), load nothing more.
TEST(CCNodeLoaderDocuments, SheetLoadedOncePerReading) {
    rztest::TempDir dir;
    FolderFiles files(dir);
    // Writes one sprite-frame property naming the sheet and the frame.
    auto sheetFrame = [](CCBFileWriter& w) {
        w.writePropertyHead(rztest::kSampleSpriteFrame, "p");
        w.writeTwoStrings("sheet.plist", "hero_1.png");
    };
    {
        CCBFileWriter w;
        rztest::writeNoTimelines(w);
        w.writePlainNodeHead("Node", 1);
        sheetFrame(w);
        w.writeUInt(0);
        writeFile(dir, "inner.ccbi", w.finish());
    }
    // How often one load of the sheet asks for its file.
    int once = 0;
    {
        // A separate reading of the nested file alone counts how many times one load of the sheet
        // asks for it.
        rztest::PoolScope pool;
        HookCapture hooks;
        CCBReader* reader = rztest::readerWith(libraryOf({{"Node", rztest::RecordingLoader::create()}}));
        ASSERT_NE(reader->readNodeGraphFromFile("inner.ccbi"), nullptr);
        once = files.times["sheet.plist"];
        // Loading the sheet must ask for its file at least once, or the comparison below would
        // prove nothing.
        ASSERT_GT(once, 0);
    }
    // Only counts from the combined reading below are compared.
    files.times.clear();
    CCBFileWriter w;
    rztest::writeNoTimelines(w);
    w.writePlainNodeHead("Node", 1);
    sheetFrame(w);
    // The root has two children: a plain node and a placeholder for the nested document.
    w.writeUInt(2);
    w.writePlainNodeHead("Node", 1);
    sheetFrame(w);
    w.writeUInt(0);
    rztest::writeCCBFileNode(w, "inner");
    rztest::PoolScope pool;
    HookCapture hooks;
    rztest::RecordingLoader* loader = rztest::RecordingLoader::create();
    CCBReader* reader = rztest::readerWith(libraryOf({{"Node", loader}, {"CCBFile", CCBFileLoader::loader()}}));
    CCNode* root = rztest::readBytes(reader, w.finish());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildrenCount(), 2u);
    // No "sheet.plist" exists in the folder and the frame cache was not filled here, so the root,
    // the child and the nested root each hand over "none".
    EXPECT_EQ(std::count(loader->calls.begin(), loader->calls.end(), "SpriteFrame p none"), 3);
    // Three properties name the sheet across two readers, yet it is asked for no more often than
    // by a single load.
    EXPECT_EQ(files.times["sheet.plist"], once);
    // Empties the frame cache so later tests start from nothing.
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
}

namespace {
// Sets the flag its pointer names when destroyed, so a test can see the node go; the pointer must
// be set before then.
struct CountedNode : CCNode {
    bool* pGone = nullptr;
    ~CountedNode() override { *pGone = true; }
};
}  // namespace

// A nested document starts its timeline as soon as it is read; when the embedding
// document then fails, its timeline is stopped and the partial tree goes.
TEST(CCNodeLoaderDocuments, FailedReadingStopsNestedTimelines) {
    // The same document is read whole and then with its last byte cut, so the two endings can be
    // compared.
    for (bool truncated : {false, true}) {
        rztest::TempDir dir;
        FolderFiles files(dir);
        bool gone = false;
        {
            rztest::PoolScope pool;
            {
                // A timeline chained to itself, turning the root; auto-played.
                CCBFileWriter w;
                // One timeline, auto-played and animating the root's rotation.
                w.writeUInt(1);
                w.writeTimeline(1, "spin", 0, 0);
                w.writeSInt(0);
                w.writeNodeHead("Counted");
                rztest::writeNodeTimelines(
                    w, {{0, {{"rotation", rztest::kSampleDegrees, {{0, rztest::keyFloat(0)}, {1, rztest::keyFloat(360)}}}}}});
                w.writePropertyCounts(1);
                w.writePropertyHead(rztest::kSampleDegrees, "rotation");
                w.writeFloat(0);
                // Zero children closes the nested root.
                w.writeUInt(0);
                writeFile(dir, "spin.ccbi", w.finish());
            }
            CCBFileWriter w;
            rztest::writeNoTimelines(w);
            // The embedding document's root is the placeholder for "spin".
            rztest::writeCCBFileNode(w, "spin");
            Bytes bytes = w.finish();
            if (truncated) bytes.pop_back();  // the child count is missing
            rztest::RecordingLoader* counted = rztest::RecordingLoader::create();
            // Each node made for "Counted" reports its destruction through the shared flag.
            counted->make = [&]() -> CCNode* {
                CountedNode* n = new CountedNode();
                n->pGone = &gone;
                n->init();
                n->autorelease();
                return n;
            };
            CCBReader* reader =
                rztest::readerWith(libraryOf({{"Counted", counted}, {"CCBFile", CCBFileLoader::loader()}}));
            rztest::StdoutCapture out;
            CCNode* root = rztest::readBytes(reader, bytes);
            out.Take();
            // The reading fails exactly when the document was cut.
            EXPECT_EQ(root == nullptr, truncated);
            // In both cases the nested document was read and made its one node.
            ASSERT_EQ(counted->nodes.size(), 1u);
            if (root) {
                // A whole reading plays on; the caller ends it.
                EXPECT_GT(root->numberOfRunningActions(), 0u);
                // Stops the running timeline so that the pool can release the tree.
                root->cleanup();
            }
        }
        // Checked after the pool is gone: both the failed reading and the whole one that was
        // cleaned up must leave the nested node destroyed.
        EXPECT_TRUE(gone) << (truncated ? "failed reading" : "whole reading");
    }
}

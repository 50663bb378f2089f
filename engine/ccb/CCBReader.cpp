// CCBReader: the scene-document reader (header, timelines, node records, nested
// documents, the owner's lists) over the document's bit-level stream (CCBBitReader).
#include "ccb/CCBReader.h"
#include "ccb/CCBCast.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/CCString.h"
#include "base/CCValue.h"
#include "ccb/CCBAnimationManager.h"
#include "ccb/CCBFile.h"
#include "ccb/CCBInterfaces.h"
#include "ccb/CCBKeyframe.h"
#include "ccb/CCBNodeTimelines.h"
#include "ccb/CCBSequence.h"
#include "ccb/CCBTypes.h"
#include "ccb/CCBValue.h"
#include "ccb/CCNodeLoader.h"
#include "ccb/CCNodeLoaderLibrary.h"
#include "director/CCDirector.h"
#include "nodes/CCNode.h"
#include "nodes/CCScene.h"
#include "platform/CCCommon.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "support/CCFileUtils.h"

namespace e2d {
namespace extension {

namespace {
// readHeader compares the document's version for equality, so a document of any other version,
// older or newer, is refused with a warning and gives no root.
const int kCCBVersion = 5;
// The bytes every document must start with; readHeader hands them to skipPrefix, and a stream that
// does not begin with them is not read any further.
const unsigned char kMagic[4] = {'i', 'b', 'c', 'c'};
// Appended by readNodeGraphFromFile when the name lacks it ("menu" becomes "menu.ccbi",
// "menu.ccbi" stays), and by readNestedDocument after any extension is cut off ("menu.ccb" becomes
// "menu.ccbi").
const char kExtension[] = ".ccbi";

// A suffix longer than the string gives false before compare is asked for a start that would be
// out of range: "a" against ".ccbi" is 1 < 5, so false.
bool endsWith(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Keeps an object alive for a scope: what a script hook may release in the middle of
// a use (the reader reading, the loader making its record) stays until the use ends.
class Held {
public:
    // The object must not be null. The retain here pairs with the release in the destructor;
    // copying is deleted so that pair happens exactly once per scope.
    explicit Held(CCObject* pObject) : m_pObject(pObject) { m_pObject->retain(); }
    ~Held() { m_pObject->release(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

private:
    CCObject* m_pObject;
};

// Builds a new autoreleased array on each call, one CCString per name in list order, so a getter's
// result does not change when the reader adds names later.
CCArray* stringArray(const std::vector<std::string>& names) {
    CCArray* array = CCArray::create();
    for (const std::string& name : names) array->addObject(CCString::create(name));
    return array;
}
}  // namespace

// ---- CCData ----

CCData::CCData(const unsigned char* pBytes, unsigned long nSize)
    : m_pBytes(new unsigned char[nSize ? nSize : 1]), m_nSize(nSize) {
    // At least one byte is allocated, so m_pBytes is not null even for empty data; the copy runs
    // only for a nonzero size, because adopt passes a null pBytes with size 0.
    if (nSize) std::memcpy(m_pBytes, pBytes, nSize);
}

CCData* CCData::adopt(unsigned char* pBytes, unsigned long nSize) {
    // A file that could not be read yields empty data rather than null, so callers may release the
    // result unconditionally and the stream starts on zero bytes, which then fails at the header.
    if (!pBytes) return new CCData(nullptr, 0);
    CCData* data = new CCData();
    // The buffer is taken over, not copied: the destructor frees it with delete[], so it must be
    // one that delete[] can free.
    data->m_pBytes = pBytes;
    data->m_nSize = nSize;
    return data;
}

CCData::~CCData() { delete[] m_pBytes; }

// ---- construction ----

CCBReader::CCBReader(CCNodeLoaderLibrary* pLibrary, CCBMemberVariableAssigner* pAssigner,
                     CCBSelectorResolver* pResolver, CCNodeLoaderListener* pListener)
    : m_pNodeLoaderLibrary(pLibrary),
      m_pNodeLoaderListener(pListener),
      m_pMemberVariableAssigner(pAssigner),
      m_pSelectorResolver(pResolver) {
    // The library is retained and released in the destructor; the listener, assigner and resolver
    // are kept as plain pointers, so they must outlive the reader.
    if (m_pNodeLoaderLibrary) m_pNodeLoaderLibrary->retain();
    commonInit();
}

// A reader for a nested document: it shares the parent's library, hooks, loaded sheets and root
// path, and its depth is one more than the parent's, which readNestedDocument caps at
// kMaxNestingDepth.
CCBReader::CCBReader(CCBReader* pParentReader) {
    if (pParentReader) {
        m_pNodeLoaderLibrary = pParentReader->m_pNodeLoaderLibrary;
        if (m_pNodeLoaderLibrary) m_pNodeLoaderLibrary->retain();
        m_pNodeLoaderListener = pParentReader->m_pNodeLoaderListener;
        m_pMemberVariableAssigner = pParentReader->m_pMemberVariableAssigner;
        m_pSelectorResolver = pParentReader->m_pSelectorResolver;
        m_loadedSpriteSheets = pParentReader->m_loadedSpriteSheets;
        m_strRootPath = pParentReader->m_strRootPath;
        m_nDepth = pParentReader->m_nDepth + 1;
    }
    commonInit();
}

// Without a library, readNodeGraphFromData logs and returns null.
CCBReader::CCBReader() { commonInit(); }

// Every constructor runs this, so the three owner arrays and a manager always exist; that is why
// the destructor releases the arrays without null checks. The window size is only a start:
// readRootDocument and readNestedDocument set the real container size.
void CCBReader::commonInit() {
    m_pOwnerOutletNodes = new CCArray();
    m_pOwnerCallbackNodes = new CCArray();
    m_pOwnerCallbackControlEvents = new CCArray();
    m_pActionManager = new CCBAnimationManager();
    m_pActionManager->setRootContainerSize(CCDirector::sharedDirector()->getWinSize());
}

CCBReader::~CCBReader() {
    // The owner, the data and the two script arrays may each be null: the data is dropped after a
    // reading, and the arrays are made only for a script-controlled root document.
    if (m_pOwner) m_pOwner->release();
    if (m_pData) m_pData->release();
    if (m_pNodeLoaderLibrary) m_pNodeLoaderLibrary->release();
    m_pOwnerOutletNodes->release();
    m_pOwnerCallbackNodes->release();
    m_pOwnerCallbackControlEvents->release();
    if (m_pNodesWithAnimationManagers) m_pNodesWithAnimationManagers->release();
    if (m_pAnimationManagersForNodes) m_pAnimationManagersForNodes->release();
    // The manager may be null after setAnimationManager(nullptr).
    if (m_pActionManager) m_pActionManager->release();
}

void CCBReader::setAnimationManager(CCBAnimationManager* pManager) {
    // Retaining before releasing keeps the manager alive when the current one is passed in again.
    if (pManager) pManager->retain();
    if (m_pActionManager) m_pActionManager->release();
    m_pActionManager = pManager;
}

// ---- reading files and data ----

CCNode* CCBReader::readNodeGraphFromFile(const char* pCCBFileName) {
    return readNodeGraphFromFile(pCCBFileName, nullptr);
}

CCNode* CCBReader::readNodeGraphFromFile(const char* pCCBFileName, CCObject* pOwner) {
    // The shorter overloads default to no owner and to the window size as the parent size.
    return readNodeGraphFromFile(pCCBFileName, pOwner, CCDirector::sharedDirector()->getWinSize());
}

CCData* CCBReader::readFileData(const std::string& fileName) {
    CCFileUtils* utils = CCFileUtils::sharedFileUtils();
    // The name is resolved through the file utilities first, so search paths and resolution rules
    // apply before the bytes are read.
    const std::string path = utils->fullPathForFilename(fileName.c_str());
    unsigned long size = 0;
    unsigned char* bytes = utils->getFileData(path.c_str(), "rb", &size);
    return CCData::adopt(bytes, size);
}

CCNode* CCBReader::readNodeGraphFromFile(const char* pCCBFileName, CCObject* pOwner, const CCSize& parentSize) {
    // A null or empty name returns null without touching any file.
    if (!pCCBFileName || !*pCCBFileName) return nullptr;
    std::string name = pCCBFileName;
    if (!endsWith(name, kExtension)) name += kExtension;
    CCData* data = readFileData(name);
    CCNode* root = readNodeGraphFromData(data, pOwner, parentSize);
    // Drops the reference readFileData handed over; startReading retained the data for the length
    // of the reading.
    data->release();
    return root;
}

void CCBReader::startReading(CCData* pData, CCObject* pOwner) {
    // Retain before release, as in setAnimationManager. The stream is started on the data's bytes,
    // so the data stays retained while the stream reads it; null data starts an empty stream.
    if (pData) pData->retain();
    if (m_pData) m_pData->release();
    m_pData = pData;
    m_oStream.start(pData ? pData->getBytes() : nullptr, pData ? pData->getSize() : 0);
    if (pOwner) pOwner->retain();
    if (m_pOwner) m_pOwner->release();
    m_pOwner = pOwner;
}

CCNode* CCBReader::readNodeGraphFromData(CCData* pData, CCObject* pOwner, const CCSize& parentSize) {
    // Both the library check and the two flag checks return before any state changes, so a refused
    // call leaves the reader as it was.
    if (!m_pNodeLoaderLibrary) {
        CCLog("CCBReader: no node-loader library, the document is not read");
        return nullptr;
    }
    // The string cache, the timelines and the owner's lists belong to one document.
    if (m_bReading) {
        CCLog("CCBReader: this reader is in the middle of a reading; a nested reading needs a reader of its own");
        return nullptr;
    }
    if (m_bHasRead) {
        CCLog("CCBReader: this reader has read a document already; each document needs a new reader");
        return nullptr;
    }
    // Set before reading, so a failed reading also uses the reader up.
    m_bHasRead = true;
    m_bReading = true;
    CCNode* root = nullptr;
    {
        // A hook that releases the reader meanwhile (a script's delete is refused while
        // this reference shows) leaves it alive until the reading is over.
        Held self(this);
        root = readRootDocument(pData, pOwner, parentSize);
        // Cleared while the self-hold is still in place, before its release can destroy the
        // reader.
        m_bReading = false;
    }
    // The bytes and the string cache serve the reading only: a reader kept after it
    // (by a script until it is collected) holds neither.
    m_oStream.finish();
    if (m_pData) m_pData->release();
    m_pData = nullptr;
    return root;
}

// Reads the root document, sharing one dictionary with every nested reading, in which each
// document's manager is stored under its root node's m_uID. On success each manager becomes its
// root node's user object; on failure the nested timelines already started are stopped.
CCNode* CCBReader::readRootDocument(CCData* pData, CCObject* pOwner, const CCSize& parentSize) {
    startReading(pData, pOwner);
    // The caller's parent size replaces the window size that commonInit set.
    m_pActionManager->setRootContainerSize(parentSize);
    m_pActionManager->setOwner(m_pOwner);

    // Autoreleased; readDocument stores it in m_pAnimationManagers, and readNestedDocument passes
    // that same pointer to each child reader, so all levels fill one dictionary.
    CCDictionary* managers = CCDictionary::create();
    CCNode* root = readDocument(true, managers);
    if (!root) {
        stopNestedTimelines(managers);
        return nullptr;
    }
    const int autoPlayId = m_pActionManager->getAutoPlaySequenceId();
    // In a script-controlled root document the auto-play timeline is not started here; -1 means
    // the document names none.
    if (autoPlayId != -1 && !m_bJSControlled) m_pActionManager->runAnimations(autoPlayId, 0);

    if (m_bJSControlled) {
        // Made only here; entry i of the node list pairs with entry i of the manager list.
        m_pNodesWithAnimationManagers = new CCArray();
        m_pAnimationManagersForNodes = new CCArray();
    }
    CCArray* keys = managers->allKeys();
    const unsigned n = keys ? keys->count() : 0;
    for (unsigned i = 0; i < n; ++i) {
        const int key = static_cast<CCInteger*>(keys->objectAtIndex(i))->getValue();
        CCBAnimationManager* manager = static_cast<CCBAnimationManager*>(managers->objectForKey(key));
        CCNode* node = manager->getRootNode();
        // A manager without a root node is skipped in both lists, which keeps the two aligned.
        if (!node) continue;
        // readDocument(true) has already cleared every user object in the tree with
        // cleanUpNodeGraph, so these assignments are the ones that remain.
        node->setUserObject(manager);
        if (m_bJSControlled) {
            m_pNodesWithAnimationManagers->addObject(node);
            m_pAnimationManagersForNodes->addObject(manager);
        }
    }
    return root;
}

CCScene* CCBReader::createSceneWithNodeGraphFromFile(const char* pCCBFileName) {
    return createSceneWithNodeGraphFromFile(pCCBFileName, nullptr);
}

CCScene* CCBReader::createSceneWithNodeGraphFromFile(const char* pCCBFileName, CCObject* pOwner) {
    return createSceneWithNodeGraphFromFile(pCCBFileName, pOwner, CCDirector::sharedDirector()->getWinSize());
}

CCScene* CCBReader::createSceneWithNodeGraphFromFile(const char* pCCBFileName, CCObject* pOwner,
                                                     const CCSize& parentSize) {
    CCNode* root = readNodeGraphFromFile(pCCBFileName, pOwner, parentSize);
    CCScene* scene = CCScene::create();
    // A scene is returned even when the document gave no root: the caller gets an empty scene, not
    // null.
    if (root && scene) scene->addChild(root);
    return scene;
}

// ---- the document ----

CCNode* CCBReader::readDocument(bool bCleanUp, CCDictionary* pAnimationManagers) {
    // The steps follow the document's order (header, string cache, timelines, node records); each
    // reads from where the one before stopped, so none can be moved.
    if (!readHeader()) return nullptr;
    m_oStream.readStringCache();
    readSequences();
    if (hasFailed()) return nullptr;
    // Set before the node records, because a nested document read while a record is loaded stores
    // its manager through this pointer.
    m_pAnimationManagers = pAnimationManagers;

    CCNode* root = readNodeGraph(nullptr);
    if (hasFailed() || !root) return nullptr;
    // The key is the root node's m_uID, so readRootDocument can find each manager's root among its
    // entries.
    if (m_pAnimationManagers) m_pAnimationManagers->setObject(m_pActionManager, int(root->m_uID));
    // Only the root document cleans; nested documents call with false, leaving their trees for the
    // root's clean-up.
    if (bCleanUp) cleanUpNodeGraph(root);
    return root;
}

bool CCBReader::readHeader() {
    if (!m_oStream.skipPrefix(kMagic, sizeof kMagic)) return false;
    // The version, then the script flag, follow the prefix; a failure while reading the version
    // ends the header check.
    const int version = readInt(false);
    if (hasFailed()) return false;
    if (version != kCCBVersion) {
        CCLog("WARNING! Incompatible ccbi file version (file: %d reader: %d)", version, kCCBVersion);
        return false;
    }
    m_bJSControlled = readBool();
    // Set here, before the timelines are read, because readCallbackChannel registers keyframe
    // callbacks only when m_bJSControlled is true.
    m_pActionManager->setScriptControlled(m_bJSControlled);
    return !hasFailed();
}

// Each timeline record holds its duration, name, id, chained id, callback channel and sound
// channel in that order; after the list comes the auto-play id, where -1 means none.
void CCBReader::readSequences() {
    CCArray* sequences = m_pActionManager->getSequences();
    const unsigned count = unsigned(readInt(false));
    // The loop stops at the first failure, so a huge count from a damaged stream does not keep
    // creating sequences.
    for (unsigned i = 0; i < count && !hasFailed(); ++i) {
        CCBSequence* seq = new CCBSequence();
        seq->autorelease();
        seq->setDuration(readFloat());
        seq->setName(readCachedString().c_str());
        seq->setSequenceId(readInt(false));
        seq->setChainedSequenceId(readInt(true));
        seq->setCallbackChannel(readCallbackChannel());
        seq->setSoundChannel(readSoundChannel());
        // A sequence that was only partly read is not added; its autorelease disposes of it.
        if (!hasFailed()) sequences->addObject(seq);
    }
    m_pActionManager->setAutoPlaySequenceId(readInt(true));
}

// A count of 0 gives null, not an empty channel. On failure the whole channel is dropped: with a
// count of 2, if the second value fails, null is returned and the first keyframe goes with the
// autorelease pool.
CCBSequenceProperty* CCBReader::readChannel(const std::function<CCArray*()>& readValue) {
    const unsigned count = unsigned(readInt(false));
    if (count == 0 || hasFailed()) return nullptr;
    CCBSequenceProperty* channel = new CCBSequenceProperty();
    channel->autorelease();
    for (unsigned i = 0; i < count && !hasFailed(); ++i) {
        const float time = readFloat();
        CCArray* value = readValue();
        // Both value readers return null only after the stream has failed, so this break always
        // ends in a null result.
        if (hasFailed() || value == nullptr) break;
        CCBKeyframe* keyframe = new CCBKeyframe();
        keyframe->autorelease();
        keyframe->setTime(time);
        keyframe->setValue(value);
        channel->getKeyframes()->addObject(keyframe);
    }
    return hasFailed() ? nullptr : channel;
}

// A callback keyframe's value is the array [name, target as decimal text]; a script-controlled
// document also registers "target:name", for example target 1 with name "onHit" gives "1:onHit".
CCBSequenceProperty* CCBReader::readCallbackChannel() {
    return readChannel([this]() -> CCArray* {
        const std::string name = readCachedString();
        const int target = readInt(false);
        if (hasFailed()) return nullptr;
        CCArray* value = CCArray::create();
        value->addObject(CCString::create(name));
        value->addObject(CCString::createWithFormat("%d", target));
        if (m_bJSControlled) {
            m_pActionManager->addKeyframeCallback(
                CCString::createWithFormat("%d:%s", target, name.c_str())->getCString());
        }
        return value;
    });
}

// A sound keyframe's value is [file, pitch, pan, gain], with the numbers written as "%f" text: a
// pitch of 1 becomes "1.000000".
CCBSequenceProperty* CCBReader::readSoundChannel() {
    return readChannel([this]() -> CCArray* {
        const std::string file = readCachedString();
        const float pitch = readFloat();
        const float pan = readFloat();
        const float gain = readFloat();
        if (hasFailed()) return nullptr;
        CCArray* value = CCArray::create();
        value->addObject(CCString::create(file));
        value->addObject(CCString::createWithFormat("%f", pitch));
        value->addObject(CCString::createWithFormat("%f", pan));
        value->addObject(CCString::createWithFormat("%f", gain));
        return value;
    });
}

// ---- node records ----

CCNode* CCBReader::readNodeGraph(CCNode* pParent) {
    // A record starts with its class name, a controller name in script-controlled documents only,
    // the member type, and a member name unless the type is none; its timelines, properties and
    // children follow.
    const std::string& className = readCachedString();
    std::string controllerName;
    if (m_bJSControlled) controllerName = readCachedString();
    const int memberType = readInt(false);
    std::string memberName;
    if (memberType != kCCBTargetTypeNone) memberName = readCachedString();
    if (hasFailed()) return nullptr;

    // The loader is found by the record's class name, so a class with no registered loader ends
    // the whole reading.
    CCNodeLoader* loader = m_pNodeLoaderLibrary->getCCNodeLoader(className.c_str());
    if (!loader) {
        // The record's length is unknown, so the rest of the stream cannot be found.
        CCLog("no corresponding node loader for %s", className.c_str());
        m_oStream.markFailed();
        return nullptr;
    }
    // A hook called while the record is made may unregister the loader or purge the
    // library: the record keeps its loader to the end.
    Held heldLoader(loader);
    CCNode* node = loader->loadCCNode(pParent, this);
    if (!node) {
        fail("the loader of %s made no node", className.c_str());
        return nullptr;
    }
    // The first node made in a document becomes its manager's root.
    if (!m_pActionManager->getRootNode()) m_pActionManager->setRootNode(node);
    if (m_bJSControlled && node == m_pActionManager->getRootNode()) {
        m_pActionManager->setDocumentControllerName(controllerName);
    }

    // The animated names belong to the current record only; getAnimatedProperties and
    // recordBaseValue answer from them, and getAnimatedProperties answers only while m_bInRecord
    // is set.
    m_animatedNames.clear();
    m_bInRecord = true;
    // The record's animated names are copies its manager keeps: that manager stays
    // while the record is read, even when a loader gives the reader another one.
    Held heldManager(m_pActionManager);
    // recordBaseValue compares this with the current manager: if a loader swaps the manager during
    // parseProperties, the stored name copies belong to the old manager's store and are no longer
    // used.
    m_pRecordManager = m_pActionManager;
    CCBNodeTimelines timelines(m_pActionManager->getTimelineStore());
    // The timelines reach the manager only when they were read in full; after a failure the ranges
    // already filled stay in the store unused.
    if (readNodeSequences(timelines)) m_pActionManager->addNode(node, std::move(timelines));

    // The properties are parsed after the timelines, so the loader can ask which properties are
    // animated and record base values under the names just read.
    if (!hasFailed()) loader->parseProperties(node, pParent, this);
    if (hasFailed()) {
        // Cleared on this early return too, so no later query sees this record's names.
        m_bInRecord = false;
        return nullptr;
    }

    // A placeholder for a nested document is replaced by its embedded root; isNested keeps the
    // loaded notice from going out for it.
    CCBFile* placeholder = ccbCast<CCBFile>(node);
    const bool isNested = placeholder != nullptr;
    if (placeholder) node = takeEmbeddedRoot(placeholder);

    // The member and the custom properties go to the node that stays in the tree, which is the
    // embedded root for a placeholder. A placeholder without an embedded node leaves node null,
    // and both steps are skipped without failing.
    if (node && memberType != kCCBTargetTypeNone) assignMember(node, memberType, memberName);
    if (node) assignCustomProperties(node, loader);
    m_bInRecord = false;

    // Children are read after m_bInRecord is cleared, because each child record fills
    // m_animatedNames again. With a null node the children are still read, which keeps the stream
    // in step, but they are not added anywhere.
    if (!readChildren(node)) return nullptr;

    // The notice comes after the children, so a listener sees the whole subtree.
    if (node && !isNested) notifyLoaded(node, loader);
    return node;
}

// Carries the placeholder's position, rotation, scale and tag over to the embedded root, makes it
// visible and moves the placeholder's animations to it. With no embedded node it returns null, and
// the record yields no node.
CCNode* CCBReader::takeEmbeddedRoot(CCBFile* pPlaceholder) {
    CCNode* embedded = pPlaceholder->getEmbeddedNode();
    if (!embedded) return nullptr;
    embedded->setPosition(pPlaceholder->getPosition());
    embedded->setRotation(pPlaceholder->getRotation());
    embedded->setScaleX(pPlaceholder->getScaleX());
    embedded->setScaleY(pPlaceholder->getScaleY());
    embedded->setTag(pPlaceholder->getTag());
    embedded->setVisible(true);
    m_pActionManager->moveAnimationsFromNode(pPlaceholder, embedded);
    // A document whose root is a placeholder has the embedded root as its root: the
    // placeholder leaves the tree here.
    if (m_pActionManager->getRootNode() == pPlaceholder) m_pActionManager->setRootNode(embedded);
    // The tree keeps the embedded root once it is added; until then the pool does.
    embedded->retain();
    embedded->autorelease();
    pPlaceholder->setEmbeddedNode(nullptr);
    return embedded;
}

bool CCBReader::readChildren(CCNode* pNode) {
    const unsigned children = unsigned(readInt(false));
    // The depth limit is checked only when children follow, so a leaf at the limit is accepted; a
    // record with children at the limit fails the reading.
    if (children > 0 && m_nNodeDepth >= kMaxNodeDepth) {
        fail("node records nested deeper than %d", kMaxNodeDepth);
        return false;
    }
    ++m_nNodeDepth;
    // Stops at the first failure; a child is added only while the stream is still good.
    for (unsigned i = 0; i < children && !hasFailed(); ++i) {
        CCNode* child = readNodeGraph(pNode);
        if (child && pNode && !hasFailed()) pNode->addChild(child);
    }
    --m_nNodeDepth;
    return !hasFailed();
}

inline bool CCBReader::readNodeSequences(CCBNodeTimelines& timelines) {
    // The node's timeline count, then for each timeline its id and property count, and for each
    // property its name, type, keyframe count and keyframes.
    const unsigned count = unsigned(readInt(false));
    for (unsigned i = 0; i < count && !hasFailed(); ++i) {
        // The heads are read at once where they can be (see CCBBitReader::Quick).
        int seqId = 0, props = 0;
        CCBBitReader::Quick timelineHead(m_oStream, 2 * 9);
        // If any quick read or the keep fails, the same fields are read again with the checked
        // reads.
        if (!timelineHead.readInt(false, &seqId) || !timelineHead.readInt(false, &props) || !timelineHead.keep()) {
            seqId = readInt(false);
            timelines.beginTimeline(seqId);
            props = readInt(false);
        } else {
            timelines.beginTimeline(seqId);
        }
        const unsigned propCount = unsigned(props);
        for (unsigned j = 0; j < propCount && !hasFailed(); ++j) {
            const std::string* name = nullptr;
            int type = 0, keyframeCount = 0;
            CCBBitReader::Quick propertyHead(m_oStream, 3 * 9);
            if (propertyHead.readCachedString(&name) && propertyHead.readInt(false, &type) &&
                propertyHead.readInt(false, &keyframeCount) && propertyHead.keep()) {
                // Pairs the document's name with the store's copy, which addProperty returns as
                // null when the timelines already hold a dictionary; recordBaseValue uses the copy
                // only when it is present.
                m_animatedNames.push_back(AnimatedName{name, timelines.addProperty(*name, type)});
            } else {
                name = &readCachedString();
                type = readInt(false);
                // The property is added only after its name and type were read; keyframeCount is
                // read only afterwards.
                if (hasFailed()) break;
                m_animatedNames.push_back(AnimatedName{name, timelines.addProperty(*name, type)});
                keyframeCount = readInt(false);
            }
            const unsigned keyframes = unsigned(keyframeCount);
            for (unsigned k = 0; k < keyframes && !hasFailed(); ++k) {
                CCBKeyframeData& keyframe = timelines.addKeyframe();
                // The quick path is tried first and the checked one second; a keyframe that
                // neither reads is taken back, so the property's count covers only keyframes that
                // were read.
                if (!readKeyframeQuickly(type, keyframe) && !readKeyframe(type, keyframe)) timelines.dropLastKeyframe();
            }
        }
    }
    return !hasFailed();
}

// Fills a keyframe only from types with fixed-size values; every other type returns false and goes
// to readKeyframe. Time and easing are stored only once every read succeeded.
inline bool CCBReader::readKeyframeQuickly(int type, CCBKeyframeData& keyframe) {
    // Its time, easing, easing option and at most two numbers.
    CCBBitReader::Quick q(m_oStream, 5 * 9);
    float time = 0, opt = 0, x = 0, y = 0;
    int easing = 0;
    if (!q.readFloat(&time) || !q.readInt(false, &easing)) return false;
    // Only the easings from CubicIn to ElasticInOut carry an option number; other easings keep the
    // option at 0.
    if (easing >= kCCBKeyframeEasingCubicIn && easing <= kCCBKeyframeEasingElasticInOut && !q.readFloat(&opt))
        return false;
    // The value is written before keep; if keep fails, readKeyframe rewrites every field, the
    // value included.
    CCBAnimatedValue& value = keyframe.value;
    unsigned char bytes[3];
    switch (type) {
        case kCCBPropTypeCheck:
            if (!q.readByte(bytes)) return false;
            value.setFlag(bytes[0] != 0);
            break;
        case kCCBPropTypeByte:
            if (!q.readByte(bytes)) return false;
            value.setByte(bytes[0]);
            break;
        case kCCBPropTypeColor3:
            if (!q.readByte(bytes) || !q.readByte(bytes + 1) || !q.readByte(bytes + 2)) return false;
            value.setColor(ccc3(bytes[0], bytes[1], bytes[2]));
            break;
        case kCCBPropTypeDegrees:
            if (!q.readFloat(&x)) return false;
            value.setNumber(x);
            break;
        case kCCBPropTypeScaleLock:
        case kCCBPropTypePosition:
        case kCCBPropTypeFloatXY:
            if (!q.readFloat(&x) || !q.readFloat(&y)) return false;
            value.setPair(x, y);
            break;
        default: return false;  // sprite frames and the others, the checked way
    }
    keyframe.time = time;
    keyframe.easingType = easing;
    keyframe.easingOpt = opt;
    return q.keep();
}

// The checked path. An unknown type gets an empty value and still counts as read; false comes only
// from a failed stream.
inline bool CCBReader::readKeyframe(int type, CCBKeyframeData& keyframe) {
    keyframe.time = readFloat();
    const int easing = readInt(false);
    keyframe.easingType = easing;
    keyframe.easingOpt = 0;
    if (easing >= kCCBKeyframeEasingCubicIn && easing <= kCCBKeyframeEasingElasticInOut) {
        keyframe.easingOpt = readFloat();
    }
    CCBAnimatedValue& value = keyframe.value;
    switch (type) {
        case kCCBPropTypeCheck: value.setFlag(readBool()); break;
        case kCCBPropTypeByte: value.setByte(readByte()); break;
        case kCCBPropTypeColor3: value.setColor(readColor3()); break;
        case kCCBPropTypeDegrees: value.setNumber(readFloat()); break;
        case kCCBPropTypeScaleLock:
        case kCCBPropTypePosition:
        case kCCBPropTypeFloatXY: {
            const float x = readFloat();
            const float y = readFloat();
            value.setPair(x, y);
            break;
        }
        case kCCBPropTypeSpriteFrame: value.setObject(readSpriteFrameValue()); break;
        default: value = CCBAnimatedValue(); break;
    }
    return !hasFailed();
}

// A sprite-frame keyframe holds a sheet name, then a frame name; on failure no frame lookup is
// made.
CCObject* CCBReader::readSpriteFrameValue() {
    const std::string& sheet = readCachedString();
    const std::string& file = readCachedString();
    if (hasFailed()) return nullptr;
    return getSpriteFrame(sheet, file);
}

CCSpriteFrame* CCBReader::getSpriteFrame(const std::string& sheet, const std::string& frameName) {
    // An empty sheet name means the frame name is an image file under the root path: a sprite is
    // made from it and its displayed frame is used.
    if (sheet.empty()) {
        CCSprite* sprite = CCSprite::create((m_strRootPath + frameName).c_str());
        return sprite ? sprite->displayFrame() : nullptr;
    }
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    // Records of one document mostly name one sheet: the last one is known loaded.
    // (A loader that edits the set makes the next record look again.)
    if (sheet != m_strLastSheet || m_loadedSpriteSheets.size() != m_nLastSheetCount) {
        const std::string sheetPath = m_strRootPath + sheet;
        // insert reports true only for a path not yet in the set, so each sheet's frames are added
        // to the cache at most once per set.
        if (m_loadedSpriteSheets.insert(sheetPath).second) cache->addSpriteFramesWithFile(sheetPath.c_str());
        m_strLastSheet = sheet;
        m_nLastSheetCount = m_loadedSpriteSheets.size();
    }
    return cache->spriteFrameByName(frameName.c_str());
}

// Null outside a record. The set is rebuilt on every call from the document's names and belongs to
// the reader, so a later call replaces what an earlier caller received.
std::set<std::string>* CCBReader::getAnimatedProperties() {
    if (!m_bInRecord) return nullptr;
    m_animatedSet.clear();
    for (const AnimatedName& name : m_animatedNames) m_animatedSet.insert(*name.pInDocument);
    return &m_animatedSet;
}

void CCBReader::recordBaseValue(CCNode* pNode, const char* pszName, const CCBAnimatedValue& value) {
    // Nothing is recorded once the stream has failed.
    if (hasFailed()) return;
    const AnimatedName* name = animatedName(pszName);
    // The store's copy is used only when there is one and the manager is still the one the record
    // started with; otherwise the plain name is passed.
    if (name && name->pStored && m_pRecordManager == m_pActionManager) {
        m_pActionManager->setBaseValue(value, pNode, name->pStored);
    } else {
        m_pActionManager->setBaseValue(value, pNode, pszName);
    }
}

void CCBReader::assignMember(CCNode* pNode, int memberType, const std::string& memberName) {
    // Script-controlled documents only collect names and nodes: the document-root type goes to the
    // manager's document outlets, and every other type goes to the reader's owner outlets.
    if (m_bJSControlled) {
        if (memberType == kCCBTargetTypeDocumentRoot) {
            m_pActionManager->addDocumentOutletName(memberName);
            m_pActionManager->addDocumentOutletNode(pNode);
        } else {
            addOwnerOutletName(memberName);
            addOwnerOutletNode(pNode);
        }
        return;
    }
    CCObject* target = nullptr;
    if (memberType == kCCBTargetTypeDocumentRoot) target = m_pActionManager->getRootNode();
    else if (memberType == kCCBTargetTypeOwner) target = m_pOwner;
    // Types other than document root and owner have no target, and there is nothing to assign when
    // the owner is null.
    if (!target) return;
    bool assigned = false;
    if (CCBMemberVariableAssigner* assigner = dynamic_cast<CCBMemberVariableAssigner*>(target)) {
        assigned = assigner->onAssignCCBMemberVariable(target, memberName.c_str(), pNode);
    }
    // The reader's assigner is asked only when the target itself did not take the member.
    if (!assigned && m_pMemberVariableAssigner) {
        m_pMemberVariableAssigner->onAssignCCBMemberVariable(target, memberName.c_str(), pNode);
    }
}

void CCBReader::assignCustomProperties(CCNode* pNode, CCNodeLoader* pLoader) {
    // Script-controlled documents skip custom properties. Otherwise they go only to a node that is
    // itself an assigner, with the reader's assigner asked for each property the node does not
    // take.
    if (m_bJSControlled) return;
    CCDictionary* custom = pLoader->getCustomProperties();
    if (!custom || custom->count() == 0) return;
    CCBMemberVariableAssigner* assigner = ccbCast<CCBMemberVariableAssigner>(pNode);
    if (!assigner) return;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(custom, element) {
        CCBValue* value = static_cast<CCBValue*>(element->getObject());
        const char* name = element->getStrKey();
        if (!assigner->onAssignCCBCustomProperty(pNode, name, value) && m_pMemberVariableAssigner) {
            m_pMemberVariableAssigner->onAssignCCBCustomProperty(pNode, name, value);
        }
    }
}

void CCBReader::notifyLoaded(CCNode* pNode, CCNodeLoader* pLoader) {
    // A node that is itself a listener is told instead of the reader's listener, never both.
    if (CCNodeLoaderListener* listener = ccbCast<CCNodeLoaderListener>(pNode)) {
        listener->onNodeLoaded(pNode, pLoader);
    } else if (m_pNodeLoaderListener) {
        m_pNodeLoaderListener->onNodeLoaded(pNode, pLoader);
    }
}

void CCBReader::stopNestedTimelines(CCDictionary* pManagers) {
    // Nested documents start their timelines as soon as they are read; when the
    // reading fails after them, nothing of the partial tree may go on running (a
    // looping timeline would keep it alive for ever).
    CCArray* keys = pManagers->allKeys();
    const unsigned n = keys ? keys->count() : 0;
    for (unsigned i = 0; i < n; ++i) {
        const int key = static_cast<CCInteger*>(keys->objectAtIndex(i))->getValue();
        CCBAnimationManager* manager = static_cast<CCBAnimationManager*>(pManagers->objectForKey(key));
        if (CCNode* node = manager->getRootNode()) node->cleanup();
    }
}

// Clears the user object of every node in the tree, nested documents' nodes included, before
// readRootDocument hands out the managers.
void CCBReader::cleanUpNodeGraph(CCNode* pNode) {
    pNode->setUserObject(nullptr);
    CCArray* children = pNode->getChildren();
    const unsigned n = children ? children->count() : 0;
    for (unsigned i = 0; i < n; ++i) cleanUpNodeGraph(static_cast<CCNode*>(children->objectAtIndex(i)));
}

CCNode* CCBReader::readNestedDocument(const char* pCCBFileName, CCNode* pParent) {
    if (hasFailed()) return nullptr;
    // Caps nested readings by depth, which also ends a document that embeds itself.
    if (m_nDepth + 1 > kMaxNestingDepth) {
        fail("nested documents deeper than %d (a document embeds itself?)", kMaxNestingDepth);
        return nullptr;
    }
    // The name is joined to the root path, its extension is cut off and kExtension is added: root
    // "ui/" and "button.ccb" give "ui/button.ccbi".
    const std::string name =
        deletePathExtension((m_strRootPath + (pCCBFileName ? pCCBFileName : "")).c_str()) + kExtension;
    CCData* data = readFileData(name);
    // The child reader shares this reader's library, hooks, loaded sheets and root path; it is
    // autoreleased, so the pool keeps it until the current use ends.
    CCBReader* reader = new CCBReader(this);
    reader->autorelease();
    if (pParent) reader->m_pActionManager->setRootContainerSize(pParent->getContentSize());
    reader->startReading(data, m_pOwner);
    // startReading has retained the data, so this reference can go.
    data->release();
    reader->m_pActionManager->setOwner(m_pOwner);

    // Passes the shared managers dictionary and false, so the nested tree is not cleaned and its
    // manager is stored under its root's m_uID.
    CCNode* root = reader->readDocument(false, m_pAnimationManagers);
    if (reader->hasFailed()) {
        // The nested reading said why; this one ends with it.
        m_oStream.markFailed();
        return nullptr;
    }
    // A nested document's auto-play timeline starts as soon as it is read, even
    // inside a script-controlled document.
    const int autoPlayId = reader->m_pActionManager->getAutoPlaySequenceId();
    if (root && autoPlayId != -1) reader->m_pActionManager->runAnimations(autoPlayId, 0);
    // A script-controlled child whose reader has no owner (it took this reader's owner, so this
    // one has none either) hands its owner callbacks and outlets up; names and nodes are copied
    // pair by pair by index.
    if (root && m_bJSControlled && reader->m_bJSControlled && !reader->m_pOwner) {
        for (size_t i = 0; i < reader->m_ownerCallbackNames.size(); ++i) {
            addOwnerCallbackName(reader->m_ownerCallbackNames[i]);
            addOwnerCallbackNode(static_cast<CCNode*>(reader->m_pOwnerCallbackNodes->objectAtIndex(unsigned(i))));
        }
        for (size_t i = 0; i < reader->m_ownerOutletNames.size(); ++i) {
            addOwnerOutletName(reader->m_ownerOutletNames[i]);
            addOwnerOutletNode(static_cast<CCNode*>(reader->m_pOwnerOutletNodes->objectAtIndex(unsigned(i))));
        }
    }
    return root;
}

// ---- the stream ----

void CCBReader::fail(const char* pszFormat, ...) {
    // The stream records the failure; from then on hasFailed is true, and every reading loop above
    // stops at its next check.
    va_list args;
    va_start(args, pszFormat);
    m_oStream.vfail(pszFormat, args);
    va_end(args);
}

// ---- lists and path helpers ----

void CCBReader::addOwnerOutletNode(CCNode* pNode) {
    // Null nodes are not added.
    if (pNode) m_pOwnerOutletNodes->addObject(pNode);
}

CCArray* CCBReader::getOwnerOutletNames() { return stringArray(m_ownerOutletNames); }

void CCBReader::addOwnerCallbackNode(CCNode* pNode) {
    if (pNode) m_pOwnerCallbackNodes->addObject(pNode);
}

// The event type is stored as a CCInteger, since the array holds objects.
void CCBReader::addOwnerCallbackControlEvents(unsigned int eventType) {
    m_pOwnerCallbackControlEvents->addObject(CCInteger::create(int(eventType)));
}

CCArray* CCBReader::getOwnerCallbackNames() { return stringArray(m_ownerCallbackNames); }

// These forward to the current manager, so after setAnimationManager they reach the new one.
void CCBReader::addDocumentCallbackName(const std::string& name) { m_pActionManager->addDocumentCallbackName(name); }

void CCBReader::addDocumentCallbackNode(CCNode* pNode) { m_pActionManager->addDocumentCallbackNode(pNode); }

void CCBReader::addDocumentCallbackControlEvents(unsigned int eventType) {
    m_pActionManager->addDocumentCallbackControlEvents(eventType);
}

// Returns what follows the last slash: "a/b/c.png" gives "c.png", a path without a slash is
// returned whole, "a/" gives "", and null gives "".
std::string CCBReader::lastPathComponent(const char* pPath) {
    const std::string path = pPath ? pPath : "";
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Cuts the text from the last dot on: "a/b.ccb" gives "a/b", "a.b.ccb" gives "a.b", a path without
// a dot is returned whole, and null gives "".
std::string CCBReader::deletePathExtension(const char* pPath) {
    const std::string path = pPath ? pPath : "";
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

}  // namespace extension
}  // namespace e2d

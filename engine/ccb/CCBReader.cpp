// CCBReader: the scene-document reader (header, string cache, timelines, node
// records) and its bit-level decoding of integers, floats and strings.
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
const int kCCBVersion = 5;
const unsigned char kMagic[4] = {'i', 'b', 'c', 'c'};
const char kExtension[] = ".ccbi";

bool endsWith(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Keeps an object alive for a scope: what a script hook may release in the middle of
// a use (the reader reading, the loader making its record) stays until the use ends.
class Held {
public:
    explicit Held(CCObject* pObject) : m_pObject(pObject) { m_pObject->retain(); }
    ~Held() { m_pObject->release(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

private:
    CCObject* m_pObject;
};

CCArray* stringArray(const std::vector<std::string>& names) {
    CCArray* array = CCArray::create();
    for (const std::string& name : names) array->addObject(CCString::create(name));
    return array;
}
}  // namespace

// ---- CCData ----

CCData::CCData(const unsigned char* pBytes, unsigned long nSize)
    : m_pBytes(new unsigned char[nSize ? nSize : 1]), m_nSize(nSize) {
    if (nSize) std::memcpy(m_pBytes, pBytes, nSize);
}

CCData::~CCData() { delete[] m_pBytes; }

// ---- construction ----

CCBReader::CCBReader(CCNodeLoaderLibrary* pLibrary, CCBMemberVariableAssigner* pAssigner,
                     CCBSelectorResolver* pResolver, CCNodeLoaderListener* pListener)
    : mCCNodeLoaderLibrary(pLibrary),
      mCCNodeLoaderListener(pListener),
      mCCBMemberVariableAssigner(pAssigner),
      mCCBSelectorResolver(pResolver) {
    if (mCCNodeLoaderLibrary) mCCNodeLoaderLibrary->retain();
    commonInit();
}

CCBReader::CCBReader(CCBReader* pParentReader) {
    if (pParentReader) {
        mCCNodeLoaderLibrary = pParentReader->mCCNodeLoaderLibrary;
        if (mCCNodeLoaderLibrary) mCCNodeLoaderLibrary->retain();
        mCCNodeLoaderListener = pParentReader->mCCNodeLoaderListener;
        mCCBMemberVariableAssigner = pParentReader->mCCBMemberVariableAssigner;
        mCCBSelectorResolver = pParentReader->mCCBSelectorResolver;
        mLoadedSpriteSheets = pParentReader->mLoadedSpriteSheets;
        mCCBRootPath = pParentReader->mCCBRootPath;
        m_nDepth = pParentReader->m_nDepth + 1;
    }
    commonInit();
}

CCBReader::CCBReader() { commonInit(); }

void CCBReader::commonInit() {
    mOwnerOutletNodes = new CCArray();
    mOwnerCallbackNodes = new CCArray();
    mOwnerCallbackControlEvents = new CCArray();
    mActionManager = new CCBAnimationManager();
    mActionManager->setRootContainerSize(CCDirector::sharedDirector()->getWinSize());
}

CCBReader::~CCBReader() {
    if (mOwner) mOwner->release();
    if (mData) mData->release();
    if (mCCNodeLoaderLibrary) mCCNodeLoaderLibrary->release();
    mOwnerOutletNodes->release();
    mOwnerCallbackNodes->release();
    mOwnerCallbackControlEvents->release();
    if (mNodesWithAnimationManagers) mNodesWithAnimationManagers->release();
    if (mAnimationManagersForNodes) mAnimationManagersForNodes->release();
    if (mActionManager) mActionManager->release();
}

void CCBReader::setAnimationManager(CCBAnimationManager* pManager) {
    if (pManager) pManager->retain();
    if (mActionManager) mActionManager->release();
    mActionManager = pManager;
}

// ---- reading files and data ----

CCNode* CCBReader::readNodeGraphFromFile(const char* pCCBFileName) {
    return readNodeGraphFromFile(pCCBFileName, nullptr);
}

CCNode* CCBReader::readNodeGraphFromFile(const char* pCCBFileName, CCObject* pOwner) {
    return readNodeGraphFromFile(pCCBFileName, pOwner, CCDirector::sharedDirector()->getWinSize());
}

CCData* CCBReader::readFileData(const std::string& fileName) {
    CCFileUtils* utils = CCFileUtils::sharedFileUtils();
    const std::string path = utils->fullPathForFilename(fileName.c_str());
    unsigned long size = 0;
    unsigned char* bytes = utils->getFileData(path.c_str(), "rb", &size);
    CCData* data = new CCData(bytes, bytes ? size : 0);
    delete[] bytes;
    return data;
}

CCNode* CCBReader::readNodeGraphFromFile(const char* pCCBFileName, CCObject* pOwner, const CCSize& parentSize) {
    if (!pCCBFileName || !*pCCBFileName) return nullptr;
    std::string name = pCCBFileName;
    if (!endsWith(name, kExtension)) name += kExtension;
    CCData* data = readFileData(name);
    CCNode* root = readNodeGraphFromData(data, pOwner, parentSize);
    data->release();
    return root;
}

void CCBReader::startReading(CCData* pData, CCObject* pOwner) {
    if (pData) pData->retain();
    if (mData) mData->release();
    mData = pData;
    mBytes = pData ? pData->getBytes() : nullptr;
    mSize = pData ? pData->getSize() : 0;
    mCurrentByte = 0;
    mCurrentBit = 0;
    if (pOwner) pOwner->retain();
    if (mOwner) mOwner->release();
    mOwner = pOwner;
}

CCNode* CCBReader::readNodeGraphFromData(CCData* pData, CCObject* pOwner, const CCSize& parentSize) {
    if (!mCCNodeLoaderLibrary) {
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
    m_bHasRead = true;
    m_bReading = true;
    CCNode* root = nullptr;
    {
        // A hook that releases the reader meanwhile (a script's delete is refused while
        // this reference shows) leaves it alive until the reading is over.
        Held self(this);
        root = readRootDocument(pData, pOwner, parentSize);
        m_bReading = false;
    }
    return root;
}

CCNode* CCBReader::readRootDocument(CCData* pData, CCObject* pOwner, const CCSize& parentSize) {
    startReading(pData, pOwner);
    mActionManager->setRootContainerSize(parentSize);
    mActionManager->setOwner(mOwner);

    CCDictionary* managers = CCDictionary::create();
    CCNode* root = readDocument(true, managers);
    if (!root) {
        stopNestedTimelines(managers);
        return nullptr;
    }
    const int autoPlayId = mActionManager->getAutoPlaySequenceId();
    if (autoPlayId != -1 && !jsControlled) mActionManager->runAnimations(autoPlayId, 0);

    if (jsControlled) {
        mNodesWithAnimationManagers = new CCArray();
        mAnimationManagersForNodes = new CCArray();
    }
    CCArray* keys = managers->allKeys();
    const unsigned n = keys ? keys->count() : 0;
    for (unsigned i = 0; i < n; ++i) {
        const int key = static_cast<CCInteger*>(keys->objectAtIndex(i))->getValue();
        CCBAnimationManager* manager = static_cast<CCBAnimationManager*>(managers->objectForKey(key));
        CCNode* node = manager->getRootNode();
        if (!node) continue;
        node->setUserObject(manager);
        if (jsControlled) {
            mNodesWithAnimationManagers->addObject(node);
            mAnimationManagersForNodes->addObject(manager);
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
    if (root && scene) scene->addChild(root);
    return scene;
}

// ---- the document ----

CCNode* CCBReader::readDocument(bool bCleanUp, CCDictionary* pAnimationManagers) {
    if (!readHeader()) return nullptr;
    readStringCache();
    readSequences();
    if (m_bFailed) return nullptr;
    m_pAnimationManagers = pAnimationManagers;

    CCNode* root = readNodeGraph(nullptr);
    if (m_bFailed || !root) return nullptr;
    if (m_pAnimationManagers) m_pAnimationManagers->setObject(mActionManager, int(root->m_uID));
    if (bCleanUp) cleanUpNodeGraph(root);
    return root;
}

bool CCBReader::readHeader() {
    if (!mData || mData->getSize() < 4 || std::memcmp(mBytes, kMagic, 4) != 0) return false;
    mCurrentByte += 4;
    const int version = readInt(false);
    if (m_bFailed) return false;
    if (version != kCCBVersion) {
        CCLog("WARNING! Incompatible ccbi file version (file: %d reader: %d)", version, kCCBVersion);
        return false;
    }
    jsControlled = readBool();
    mActionManager->setScriptControlled(jsControlled);
    return !m_bFailed;
}

void CCBReader::readStringCache() {
    const unsigned count = unsigned(readInt(false));
    for (unsigned i = 0; i < count && !m_bFailed; ++i) {
        std::string s = readUTF8();
        if (!m_bFailed) mStringCache.push_back(s);
    }
}

void CCBReader::readSequences() {
    CCArray* sequences = mActionManager->getSequences();
    const unsigned count = unsigned(readInt(false));
    for (unsigned i = 0; i < count && !m_bFailed; ++i) {
        CCBSequence* seq = new CCBSequence();
        seq->autorelease();
        seq->setDuration(readFloat());
        seq->setName(readCachedString().c_str());
        seq->setSequenceId(readInt(false));
        seq->setChainedSequenceId(readInt(true));
        seq->setCallbackChannel(readCallbackChannel());
        seq->setSoundChannel(readSoundChannel());
        if (!m_bFailed) sequences->addObject(seq);
    }
    mActionManager->setAutoPlaySequenceId(readInt(true));
}

CCBSequenceProperty* CCBReader::readChannel(const std::function<CCArray*()>& readValue) {
    const unsigned count = unsigned(readInt(false));
    if (count == 0 || m_bFailed) return nullptr;
    CCBSequenceProperty* channel = new CCBSequenceProperty();
    channel->autorelease();
    for (unsigned i = 0; i < count && !m_bFailed; ++i) {
        const float time = readFloat();
        CCArray* value = readValue();
        if (m_bFailed || value == nullptr) break;
        CCBKeyframe* keyframe = new CCBKeyframe();
        keyframe->autorelease();
        keyframe->setTime(time);
        keyframe->setValue(value);
        channel->getKeyframes()->addObject(keyframe);
    }
    return m_bFailed ? nullptr : channel;
}

CCBSequenceProperty* CCBReader::readCallbackChannel() {
    return readChannel([this]() -> CCArray* {
        const std::string name = readCachedString();
        const int target = readInt(false);
        if (m_bFailed) return nullptr;
        CCArray* value = CCArray::create();
        value->addObject(CCString::create(name));
        value->addObject(CCString::createWithFormat("%d", target));
        if (jsControlled) {
            mActionManager->addKeyframeCallback(
                CCString::createWithFormat("%d:%s", target, name.c_str())->getCString());
        }
        return value;
    });
}

CCBSequenceProperty* CCBReader::readSoundChannel() {
    return readChannel([this]() -> CCArray* {
        const std::string file = readCachedString();
        const float pitch = readFloat();
        const float pan = readFloat();
        const float gain = readFloat();
        if (m_bFailed) return nullptr;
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
    const std::string& className = readCachedString();
    std::string controllerName;
    if (jsControlled) controllerName = readCachedString();
    const int memberType = readInt(false);
    std::string memberName;
    if (memberType != kCCBTargetTypeNone) memberName = readCachedString();
    if (m_bFailed) return nullptr;

    CCNodeLoader* loader = mCCNodeLoaderLibrary->getCCNodeLoader(className.c_str());
    if (!loader) {
        // The record's length is unknown, so the rest of the stream cannot be found.
        CCLog("no corresponding node loader for %s", className.c_str());
        m_bFailed = true;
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
    if (!mActionManager->getRootNode()) mActionManager->setRootNode(node);
    if (jsControlled && node == mActionManager->getRootNode()) {
        mActionManager->setDocumentControllerName(controllerName);
    }

    std::set<std::string> animated;
    mAnimatedProps = &animated;
    CCBNodeTimelines timelines;
    if (readNodeSequences(timelines)) mActionManager->addNode(node, std::move(timelines));

    if (!m_bFailed) loader->parseProperties(node, pParent, this);
    if (m_bFailed) {
        mAnimatedProps = nullptr;
        return nullptr;
    }

    bool isNested = false;
    if (CCBFile* placeholder = ccbCast<CCBFile>(node)) {
        isNested = true;
        CCNode* embedded = placeholder->getEmbeddedNode();
        if (embedded) {
            embedded->setPosition(placeholder->getPosition());
            embedded->setRotation(placeholder->getRotation());
            embedded->setScaleX(placeholder->getScaleX());
            embedded->setScaleY(placeholder->getScaleY());
            embedded->setTag(placeholder->getTag());
            embedded->setVisible(true);
            mActionManager->moveAnimationsFromNode(placeholder, embedded);
            // A document whose root is a placeholder has the embedded root as its root:
            // the placeholder leaves the tree here.
            if (mActionManager->getRootNode() == placeholder) mActionManager->setRootNode(embedded);
            // The tree keeps the embedded root once it is added; until then the pool does.
            embedded->retain();
            embedded->autorelease();
            placeholder->setEmbeddedNode(nullptr);
        }
        node = embedded;
    }

    if (node && memberType != kCCBTargetTypeNone) assignMember(node, memberType, memberName);
    if (node) assignCustomProperties(node, loader);
    mAnimatedProps = nullptr;

    const unsigned children = unsigned(readInt(false));
    if (children > 0 && m_nNodeDepth >= kMaxNodeDepth) {
        fail("node records nested deeper than %d", kMaxNodeDepth);
        return nullptr;
    }
    ++m_nNodeDepth;
    for (unsigned i = 0; i < children && !m_bFailed; ++i) {
        CCNode* child = readNodeGraph(node);
        if (child && node && !m_bFailed) node->addChild(child);
    }
    --m_nNodeDepth;
    if (m_bFailed) return nullptr;

    if (node && !isNested) notifyLoaded(node, loader);
    return node;
}

bool CCBReader::readNodeSequences(CCBNodeTimelines& timelines) {
    const unsigned count = unsigned(readInt(false));
    for (unsigned i = 0; i < count && !m_bFailed; ++i) {
        timelines.beginTimeline(readInt(false));
        const unsigned propCount = unsigned(readInt(false));
        for (unsigned j = 0; j < propCount && !m_bFailed; ++j) {
            const std::string& name = readCachedString();
            const int type = readInt(false);
            if (m_bFailed) break;
            std::vector<CCBKeyframeData>& list = timelines.addProperty(name, type);
            mAnimatedProps->insert(name);
            const unsigned keyframes = unsigned(readInt(false));
            // A count is no promise that the keyframes are there: the room is bounded.
            list.reserve(std::min(keyframes, 64u));
            for (unsigned k = 0; k < keyframes && !m_bFailed; ++k) {
                list.emplace_back();
                if (!readKeyframe(type, list.back())) list.pop_back();
            }
        }
    }
    return !m_bFailed;
}

bool CCBReader::readKeyframe(int type, CCBKeyframeData& keyframe) {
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
        case kCCBPropTypeColor3: {
            const unsigned char r = readByte();
            const unsigned char g = readByte();
            const unsigned char b = readByte();
            value.setColor(ccc3(r, g, b));
            break;
        }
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
    return !m_bFailed;
}

CCObject* CCBReader::readSpriteFrameValue() {
    const std::string& sheet = readCachedString();
    const std::string& file = readCachedString();
    if (m_bFailed) return nullptr;
    return getSpriteFrame(sheet, file);
}

CCSpriteFrame* CCBReader::getSpriteFrame(const std::string& sheet, const std::string& frameName) {
    if (sheet.empty()) {
        CCSprite* sprite = CCSprite::create((mCCBRootPath + frameName).c_str());
        return sprite ? sprite->displayFrame() : nullptr;
    }
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    // Records of one document mostly name one sheet: the last one is known loaded.
    // (A loader that edits the set makes the next record look again.)
    if (sheet != mLastSheet || mLoadedSpriteSheets.size() != mLastSheetCount) {
        const std::string sheetPath = mCCBRootPath + sheet;
        if (mLoadedSpriteSheets.insert(sheetPath).second) cache->addSpriteFramesWithFile(sheetPath.c_str());
        mLastSheet = sheet;
        mLastSheetCount = mLoadedSpriteSheets.size();
    }
    return cache->spriteFrameByName(frameName.c_str());
}

void CCBReader::assignMember(CCNode* pNode, int memberType, const std::string& memberName) {
    if (jsControlled) {
        if (memberType == kCCBTargetTypeDocumentRoot) {
            mActionManager->addDocumentOutletName(memberName);
            mActionManager->addDocumentOutletNode(pNode);
        } else {
            addOwnerOutletName(memberName);
            addOwnerOutletNode(pNode);
        }
        return;
    }
    CCObject* target = nullptr;
    if (memberType == kCCBTargetTypeDocumentRoot) target = mActionManager->getRootNode();
    else if (memberType == kCCBTargetTypeOwner) target = mOwner;
    if (!target) return;
    bool assigned = false;
    if (CCBMemberVariableAssigner* assigner = dynamic_cast<CCBMemberVariableAssigner*>(target)) {
        assigned = assigner->onAssignCCBMemberVariable(target, memberName.c_str(), pNode);
    }
    if (!assigned && mCCBMemberVariableAssigner) {
        mCCBMemberVariableAssigner->onAssignCCBMemberVariable(target, memberName.c_str(), pNode);
    }
}

void CCBReader::assignCustomProperties(CCNode* pNode, CCNodeLoader* pLoader) {
    if (jsControlled) return;
    CCDictionary* custom = pLoader->getCustomProperties();
    if (!custom || custom->count() == 0) return;
    CCBMemberVariableAssigner* assigner = ccbCast<CCBMemberVariableAssigner>(pNode);
    if (!assigner) return;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(custom, element) {
        CCBValue* value = static_cast<CCBValue*>(element->getObject());
        const char* name = element->getStrKey();
        if (!assigner->onAssignCCBCustomProperty(pNode, name, value) && mCCBMemberVariableAssigner) {
            mCCBMemberVariableAssigner->onAssignCCBCustomProperty(pNode, name, value);
        }
    }
}

void CCBReader::notifyLoaded(CCNode* pNode, CCNodeLoader* pLoader) {
    if (CCNodeLoaderListener* listener = ccbCast<CCNodeLoaderListener>(pNode)) {
        listener->onNodeLoaded(pNode, pLoader);
    } else if (mCCNodeLoaderListener) {
        mCCNodeLoaderListener->onNodeLoaded(pNode, pLoader);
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

void CCBReader::cleanUpNodeGraph(CCNode* pNode) {
    pNode->setUserObject(nullptr);
    CCArray* children = pNode->getChildren();
    const unsigned n = children ? children->count() : 0;
    for (unsigned i = 0; i < n; ++i) cleanUpNodeGraph(static_cast<CCNode*>(children->objectAtIndex(i)));
}

CCNode* CCBReader::readNestedDocument(const char* pCCBFileName, CCNode* pParent) {
    if (m_bFailed) return nullptr;
    if (m_nDepth + 1 > kMaxNestingDepth) {
        fail("nested documents deeper than %d (a document embeds itself?)", kMaxNestingDepth);
        return nullptr;
    }
    const std::string name =
        deletePathExtension((mCCBRootPath + (pCCBFileName ? pCCBFileName : "")).c_str()) + kExtension;
    CCData* data = readFileData(name);
    CCBReader* reader = new CCBReader(this);
    reader->autorelease();
    if (pParent) reader->mActionManager->setRootContainerSize(pParent->getContentSize());
    reader->startReading(data, mOwner);
    data->release();
    reader->mActionManager->setOwner(mOwner);

    CCNode* root = reader->readDocument(false, m_pAnimationManagers);
    if (reader->m_bFailed) {
        // The nested reading said why; this one ends with it.
        m_bFailed = true;
        return nullptr;
    }
    // A nested document's auto-play timeline starts as soon as it is read, even
    // inside a script-controlled document.
    const int autoPlayId = reader->mActionManager->getAutoPlaySequenceId();
    if (root && autoPlayId != -1) reader->mActionManager->runAnimations(autoPlayId, 0);
    if (root && jsControlled && reader->jsControlled && !reader->mOwner) {
        for (size_t i = 0; i < reader->mOwnerCallbackNames.size(); ++i) {
            addOwnerCallbackName(reader->mOwnerCallbackNames[i]);
            addOwnerCallbackNode(static_cast<CCNode*>(reader->mOwnerCallbackNodes->objectAtIndex(unsigned(i))));
        }
        for (size_t i = 0; i < reader->mOwnerOutletNames.size(); ++i) {
            addOwnerOutletName(reader->mOwnerOutletNames[i]);
            addOwnerOutletNode(static_cast<CCNode*>(reader->mOwnerOutletNodes->objectAtIndex(unsigned(i))));
        }
    }
    return root;
}

// ---- primitives ----

void CCBReader::fail(const char* pszFormat, ...) {
    if (m_bFailed) return;
    m_bFailed = true;
    char message[512];
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(message, sizeof message, pszFormat, args);
    va_end(args);
    CCLog("CCBReader: %s; the document is not read", message);
}

bool CCBReader::outOfData(unsigned long n) {
    if (m_bFailed) return false;
    const unsigned long size = mSize;
    if (mCurrentByte < 0 || (unsigned long)mCurrentByte > size || size - (unsigned long)mCurrentByte < n) {
        fail("a record runs past the end of the data (byte %d of %lu)", mCurrentByte, size);
        return false;
    }
    return true;
}

int CCBReader::readInt(bool bSigned) {
    if (m_bFailed) return 0;
    unsigned long long current = 0;
    if (readShortInt(&current)) return decodeInt(current, bSigned);
    const int start = mCurrentByte;
    int zeros = 0;
    while (!readBit()) {
        if (m_bFailed) return 0;
        if (++zeros > 32) {
            fail("the integer at byte %d has more than 32 leading zero bits", start);
            return 0;
        }
    }
    for (int a = zeros - 1; a >= 0; --a) {
        if (readBit()) current |= 1ull << a;
        if (m_bFailed) return 0;
    }
    current |= 1ull << zeros;
    if (mCurrentBit != 0) {
        mCurrentBit = 0;
        ++mCurrentByte;
    }
    return decodeInt(current, bSigned);
}

namespace {
// Each byte with its bits in the opposite order.
struct ReversedBytes {
    unsigned char table[256];
    constexpr ReversedBytes() : table() {
        for (int b = 0; b < 256; ++b) {
            int r = 0;
            for (int i = 0; i < 8; ++i) r |= (b >> i & 1) << (7 - i);
            table[b] = (unsigned char)r;
        }
    }
    constexpr unsigned char operator[](unsigned long long b) const { return table[b]; }
};
constexpr ReversedBytes kReversedBytes;

// The 64 bits in the opposite order.
unsigned long long reversedBits(unsigned long long v) {
    v = (v >> 1 & 0x5555555555555555ull) | (v & 0x5555555555555555ull) << 1;
    v = (v >> 2 & 0x3333333333333333ull) | (v & 0x3333333333333333ull) << 2;
    v = (v >> 4 & 0x0F0F0F0F0F0F0F0Full) | (v & 0x0F0F0F0F0F0F0F0Full) << 4;
    return __builtin_bswap64(v);
}
}  // namespace

bool CCBReader::readShortInt(unsigned long long* pCurrent) {
    // The next eight bytes, the first in the lowest bits: bits are read from the
    // lowest of each byte up.
    if (mCurrentByte < 0 || mSize < 8 || (unsigned long)mCurrentByte > mSize - 8) return false;
    const unsigned char* p = mBytes + mCurrentByte;
    unsigned long long bits = 0;
    std::memcpy(&bits, p, 8);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    bits = __builtin_bswap64(bits);
#endif
    bits >>= mCurrentBit;
    if (bits == 0) return false;
    const int zeros = __builtin_ctzll(bits);
    const int used = mCurrentBit + 2 * zeros + 1;
    if (used > 64) return false;  // the long way reads (or refuses) it
    // After the marking one bit, the value's bits, the highest first.
    unsigned long long current = 1ull << zeros;
    if (zeros > 0 && zeros <= 8) {
        current |= unsigned(kReversedBytes[bits >> (zeros + 1) & 0xFF]) >> (8 - zeros);
    } else if (zeros > 8) {
        current |= reversedBits(bits >> (zeros + 1)) >> (64 - zeros);
    }
    mCurrentByte += (used + 7) / 8;
    mCurrentBit = 0;
    *pCurrent = current;
    return true;
}

int CCBReader::decodeInt(unsigned long long current, bool bSigned) {
    long long num;
    if (bSigned) {
        const long long half = (long long)(current >> 1);
        num = (current & 1) ? half : -half;
    } else {
        num = (long long)current - 1;
    }
    return int((unsigned int)(unsigned long long)num);
}

unsigned char CCBReader::readByte() {
    if (!need(1)) return 0;
    return mBytes[mCurrentByte++];
}

bool CCBReader::readBool() { return readByte() != 0; }

float CCBReader::readFloat() {
    const unsigned char type = readByte();
    if (m_bFailed) return 0;
    switch (type) {
        case 0: return 0.0f;
        case 1: return 1.0f;
        case 2: return -1.0f;
        case 3: return 0.5f;
        case 4: return float(readInt(true));
        default: {
            if (!need(4)) return 0;
            const unsigned char* p = mBytes + mCurrentByte;
            const unsigned int bits =
                unsigned(p[0]) | unsigned(p[1]) << 8 | unsigned(p[2]) << 16 | unsigned(p[3]) << 24;
            mCurrentByte += 4;
            float f;
            std::memcpy(&f, &bits, 4);
            return f;
        }
    }
}

std::string CCBReader::readUTF8() {
    if (!need(2)) return std::string();
    const unsigned long length = (unsigned long)mBytes[mCurrentByte] << 8 | mBytes[mCurrentByte + 1];
    mCurrentByte += 2;
    if (!need(length)) return std::string();
    const char* text = reinterpret_cast<const char*>(mBytes + mCurrentByte);
    mCurrentByte += int(length);
    return std::string(text, strnlen(text, length));
}

const std::string& CCBReader::readCachedString() {
    static const std::string kNone;
    const unsigned index = unsigned(readInt(false));
    if (m_bFailed) return kNone;
    if (index >= mStringCache.size()) {
        fail("string index %u is beyond the string cache (%zu strings)", index, mStringCache.size());
        return kNone;
    }
    return mStringCache[index];
}

// ---- lists and path helpers ----

void CCBReader::addOwnerOutletNode(CCNode* pNode) {
    if (pNode) mOwnerOutletNodes->addObject(pNode);
}

CCArray* CCBReader::getOwnerOutletNames() { return stringArray(mOwnerOutletNames); }

void CCBReader::addOwnerCallbackNode(CCNode* pNode) {
    if (pNode) mOwnerCallbackNodes->addObject(pNode);
}

void CCBReader::addOwnerCallbackControlEvents(unsigned int eventType) {
    mOwnerCallbackControlEvents->addObject(CCInteger::create(int(eventType)));
}

CCArray* CCBReader::getOwnerCallbackNames() { return stringArray(mOwnerCallbackNames); }

void CCBReader::addDocumentCallbackName(const std::string& name) { mActionManager->addDocumentCallbackName(name); }

void CCBReader::addDocumentCallbackNode(CCNode* pNode) { mActionManager->addDocumentCallbackNode(pNode); }

void CCBReader::addDocumentCallbackControlEvents(unsigned int eventType) {
    mActionManager->addDocumentCallbackControlEvents(eventType);
}

std::string CCBReader::lastPathComponent(const char* pPath) {
    const std::string path = pPath ? pPath : "";
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string CCBReader::deletePathExtension(const char* pPath) {
    const std::string path = pPath ? pPath : "";
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

}  // namespace extension
}  // namespace e2d

// CCBReader: reads a ".ccbi" scene document (bit-packed integers, coded floats, a
// string cache, timelines, node records) into a node tree, asking the node-loader
// library for each record's loader and the owner's callbacks for members.
//
// Every read is bounded by the data: a record past the end, a string index beyond the
// cache, an integer code with more than 32 leading zero bits, a property type no
// loader reads or a class without loader ends the whole reading with one log line and
// NULL.
#pragma once

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCGeometry.h"
#include "base/CCObject.h"
#include "base/ccTypes.h"
#include "ccb/CCBBitReader.h"

namespace e2d {
class CCNode;
class CCScene;
class CCSpriteFrame;
namespace extension {

class CCBAnimatedValue;
class CCBAnimationManager;
class CCBFile;
class CCBKeyframe;
struct CCBKeyframeData;
class CCBNodeTimelines;
class CCBMemberVariableAssigner;
class CCBSelectorResolver;
class CCBSequenceProperty;
class CCNodeLoader;
class CCNodeLoaderLibrary;
class CCNodeLoaderListener;

// A byte buffer of its own, copied at construction.
class CCData : public CCObject {
public:
    CCData(const unsigned char* pBytes, unsigned long nSize);
    ~CCData() override;
    // Takes over a buffer made with new[] (as the file utilities read a file), without
    // copying it; null is an empty buffer.
    static CCData* adopt(unsigned char* pBytes, unsigned long nSize);
    unsigned char* getBytes() const { return m_pBytes; }
    unsigned long getSize() const { return m_nSize; }

private:
    CCData() = default;

    unsigned char* m_pBytes = nullptr;
    unsigned long m_nSize = 0;
};

class CCBReader : public CCObject {
public:
    // Nested documents deeper than this fail the reading (a file that embeds itself).
    static const int kMaxNestingDepth = 16;
    // Node records nested deeper than this fail the reading (the stack stays bounded).
    static const int kMaxNodeDepth = 256;

    CCBReader(CCNodeLoaderLibrary* pLibrary, CCBMemberVariableAssigner* pAssigner = nullptr,
              CCBSelectorResolver* pResolver = nullptr, CCNodeLoaderListener* pListener = nullptr);
    explicit CCBReader(CCBReader* pParentReader);
    CCBReader();
    ~CCBReader() override;

    CCNode* readNodeGraphFromFile(const char* pCCBFileName);
    CCNode* readNodeGraphFromFile(const char* pCCBFileName, CCObject* pOwner);
    CCNode* readNodeGraphFromFile(const char* pCCBFileName, CCObject* pOwner, const CCSize& parentSize);
    // One document per reader: a reader asked again (from inside its own reading, or
    // after it) logs a line and gives NULL.
    CCNode* readNodeGraphFromData(CCData* pData, CCObject* pOwner, const CCSize& parentSize);
    CCScene* createSceneWithNodeGraphFromFile(const char* pCCBFileName);
    CCScene* createSceneWithNodeGraphFromFile(const char* pCCBFileName, CCObject* pOwner);
    CCScene* createSceneWithNodeGraphFromFile(const char* pCCBFileName, CCObject* pOwner, const CCSize& parentSize);
    // Reads the document in the reader's data from the cursor; NULL on failure.
    CCNode* readDocument(bool bCleanUp, CCDictionary* pAnimationManagers);
    // The root of the nested document named by the file name (root path prefixed,
    // extension replaced by ".ccbi"), read by a reader made from this one; its
    // container is pParent's content size. A failure of the nested reading fails this one.
    CCNode* readNestedDocument(const char* pCCBFileName, CCNode* pParent);

    CCBAnimationManager* getAnimationManager() const { return m_pActionManager; }
    void setAnimationManager(CCBAnimationManager* pManager);
    CCDictionary* getAnimationManagers() const { return m_pAnimationManagers; }

    // Primitives of the document's stream, each moving the cursor. After a failure
    // they answer 0 or empty.
    int readInt(bool bSigned) { return m_oStream.readInt(bSigned); }
    float readFloat() { return m_oStream.readFloat(); }
    unsigned char readByte() { return m_oStream.readByte(); }
    // A colour's three bytes.
    ccColor3B readColor3() {
        unsigned char rgb[3];
        m_oStream.readBytes(rgb, 3);
        return ccc3(rgb[0], rgb[1], rgb[2]);
    }
    bool readBool() { return m_oStream.readBool(); }
    // A string of the document's cache; it lives as long as the reader.
    const std::string& readCachedString() { return m_oStream.readCachedString(); }
    // Reads in a row, as the single reads above give them (decoded at once where the
    // data allows, see CCBBitReader::Quick): a property's type, name and platform, and
    // two floats and an unsigned integer (a position and its type).
    void readPropertyHead(int* pType, const std::string** ppName, unsigned char* pPlatform) {
        CCBBitReader::Quick q(m_oStream, 2 * 9 + 1);
        if (q.readInt(false, pType) && q.readCachedString(ppName) && q.readByte(pPlatform) && q.keep()) return;
        *pType = readInt(false);
        *ppName = &readCachedString();
        *pPlatform = readByte();
    }
    void readPairAndType(float* pX, float* pY, int* pType) {
        CCBBitReader::Quick q(m_oStream, 3 * 9);
        if (q.readFloat(pX) && q.readFloat(pY) && q.readInt(false, pType) && q.keep()) return;
        *pX = readFloat();
        *pY = readFloat();
        *pType = readInt(false);
    }
    // Ends the whole reading: the first failure is logged, later ones are not.
    void fail(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    bool hasFailed() const { return m_oStream.hasFailed(); }

    CCObject* getOwner() const { return m_pOwner; }
    CCBSelectorResolver* getSelectorResolver() const { return m_pSelectorResolver; }
    CCBMemberVariableAssigner* getMemberVariableAssigner() const { return m_pMemberVariableAssigner; }
    CCNodeLoaderListener* getNodeLoaderListener() const { return m_pNodeLoaderListener; }
    CCNodeLoaderLibrary* getNodeLoaderLibrary() const { return m_pNodeLoaderLibrary; }
    // The names animated by the record being read; null outside a record.
    std::set<std::string>* getAnimatedProperties();
    // Whether the record being read animates the property (false outside a record).
    bool isAnimatedProperty(const char* pszName) const { return animatedName(pszName) != nullptr; }
    // Gives the document's manager the base value of a property the record animates.
    void recordBaseValue(CCNode* pNode, const char* pszName, const CCBAnimatedValue& value);
    std::set<std::string>& getLoadedSpriteSheets() { return m_loadedSpriteSheets; }
    const std::string& getRootPath() const { return m_strRootPath; }
    bool isScriptControlled() const { return m_bJSControlled; }
    static float getResolutionScale() { return 1.0f; }

    void addOwnerOutletName(const std::string& name) { m_ownerOutletNames.push_back(name); }
    void addOwnerOutletNode(CCNode* pNode);
    CCArray* getOwnerOutletNames();
    CCArray* getOwnerOutletNodes() const { return m_pOwnerOutletNodes; }
    void addOwnerCallbackName(const std::string& name) { m_ownerCallbackNames.push_back(name); }
    void addOwnerCallbackNode(CCNode* pNode);
    void addOwnerCallbackControlEvents(unsigned int eventType);
    CCArray* getOwnerCallbackNames();
    CCArray* getOwnerCallbackNodes() const { return m_pOwnerCallbackNodes; }
    CCArray* getOwnerCallbackControlEvents() const { return m_pOwnerCallbackControlEvents; }
    CCArray* getNodesWithAnimationManagers() const { return m_pNodesWithAnimationManagers; }
    CCArray* getAnimationManagersForNodes() const { return m_pAnimationManagersForNodes; }
    void addDocumentCallbackName(const std::string& name);
    void addDocumentCallbackNode(CCNode* pNode);
    void addDocumentCallbackControlEvents(unsigned int eventType);

    // The frame a sheet and a frame name give: with a sheet, the sheet (root path
    // prefixed) is given to the sprite-frame cache once per reader and the cache's frame
    // of that name answers; without one, the name is an image file (root path
    // prefixed) and a sprite made from it gives its frame. Null when there is none.
    CCSpriteFrame* getSpriteFrame(const std::string& sheet, const std::string& frameName);

    static std::string lastPathComponent(const char* pPath);
    static std::string deletePathExtension(const char* pPath);

private:
    void commonInit();
    void startReading(CCData* pData, CCObject* pOwner);
    // The top-level reading: the document, its auto-play timeline, its managers.
    CCNode* readRootDocument(CCData* pData, CCObject* pOwner, const CCSize& parentSize);
    bool readHeader();
    void readSequences();
    CCBSequenceProperty* readCallbackChannel();
    CCBSequenceProperty* readSoundChannel();
    // A channel of keyframes: a count, then per keyframe its time and the fields
    // readValue reads into the keyframe's value (null once the reader has failed).
    CCBSequenceProperty* readChannel(const std::function<CCArray*()>& readValue);
    CCNode* readNodeGraph(CCNode* pParent);
    // The nested document's root in the placeholder's place (its position, rotation,
    // scale, tag and timelines); null when the nested reading gave none.
    CCNode* takeEmbeddedRoot(CCBFile* pPlaceholder);
    // The record's children, each read and added to the node; false when the reading failed.
    bool readChildren(CCNode* pNode);
    // The record's timelines; false when the reading failed.
    bool readNodeSequences(CCBNodeTimelines& timelines);
    // One keyframe of a property of that type; false when the reading failed.
    bool readKeyframe(int type, CCBKeyframeData& keyframe);
    // The same decoded at once, when the keyframe's longest form lies in the data and
    // its numbers are of the usual forms; false, nothing read, otherwise.
    bool readKeyframeQuickly(int type, CCBKeyframeData& keyframe);
    CCObject* readSpriteFrameValue();
    void assignMember(CCNode* pNode, int memberType, const std::string& memberName);
    void assignCustomProperties(CCNode* pNode, CCNodeLoader* pLoader);
    void notifyLoaded(CCNode* pNode, CCNodeLoader* pLoader);
    static CCData* readFileData(const std::string& fileName);
    static void cleanUpNodeGraph(CCNode* pNode);
    // Stops the actions of the roots of the managers (after a failed reading).
    static void stopNestedTimelines(CCDictionary* pManagers);

    CCData* m_pData = nullptr;  // the document's bytes, kept while read
    CCBBitReader m_oStream;
    std::set<std::string> m_loadedSpriteSheets;
    std::string m_strLastSheet;      // the sheet named last, already in m_loadedSpriteSheets
    size_t m_nLastSheetCount = 0;  // the set's size when m_strLastSheet was put in
    CCObject* m_pOwner = nullptr;
    CCBAnimationManager* m_pActionManager = nullptr;
    CCDictionary* m_pAnimationManagers = nullptr;
    // The names the record being read animates (its timelines' names, in the string
    // cache); m_animatedSet is made from them when asked for.
    struct AnimatedName {
        const std::string* pInDocument;  // in the string cache
        const std::string* pStored;      // m_pRecordManager's copy (its timeline store's)
    };
    // The record's animated property of that name; null when it has none (or outside a
    // record). A record animates a few properties: looked at one by one. The loaders
    // name them by the document's own strings, which match by place; the first letter
    // settles most of the others.
    const AnimatedName* animatedName(const char* pszName) const {
        if (!m_bInRecord || !pszName) return nullptr;
        for (const AnimatedName& name : m_animatedNames) {
            if (name.pInDocument->c_str() == pszName) return &name;
        }
        for (const AnimatedName& name : m_animatedNames) {
            const std::string& s = *name.pInDocument;
            if (s[0] == pszName[0] && std::strcmp(s.c_str(), pszName) == 0) return &name;
        }
        return nullptr;
    }
    bool m_bInRecord = false;
    std::vector<AnimatedName> m_animatedNames;
    CCBAnimationManager* m_pRecordManager = nullptr;  // whose copies pStored are (held while in the record)
    std::set<std::string> m_animatedSet;
    CCNodeLoaderLibrary* m_pNodeLoaderLibrary = nullptr;
    CCNodeLoaderListener* m_pNodeLoaderListener = nullptr;
    CCBMemberVariableAssigner* m_pMemberVariableAssigner = nullptr;
    CCBSelectorResolver* m_pSelectorResolver = nullptr;
    std::vector<std::string> m_ownerOutletNames;
    CCArray* m_pOwnerOutletNodes = nullptr;
    CCArray* m_pNodesWithAnimationManagers = nullptr;
    CCArray* m_pAnimationManagersForNodes = nullptr;
    std::vector<std::string> m_ownerCallbackNames;
    CCArray* m_pOwnerCallbackNodes = nullptr;
    CCArray* m_pOwnerCallbackControlEvents = nullptr;
    std::string m_strRootPath;
    bool m_bJSControlled = false;
    bool m_bReading = false;  // a top-level reading is under way
    bool m_bHasRead = false;  // a top-level reading was started
    int m_nDepth = 0;      // nesting depth of this reader's document
    int m_nNodeDepth = 0;  // depth of the node record being read
};

}  // namespace extension
}  // namespace e2d

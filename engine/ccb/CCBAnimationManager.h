// The timelines of one scene-file document and the state the reader fills for them:
// the timeline list, the auto-play id, the root node and its container size, the
// per-node timelines and base values, the owner and the document's callback and
// outlet lists. Playing the timelines builds on this state.
#pragma once

#include <string>
#include <vector>

#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCGeometry.h"
#include "base/CCObject.h"

namespace e2d {
class CCNode;
namespace extension {

class CCBSequence;

class CCBAnimationManager : public CCObject {
public:
    CCBAnimationManager();
    ~CCBAnimationManager() override;

    // The CCBSequences in document order.
    CCArray* getSequences() const { return mSequences; }
    int getAutoPlaySequenceId() const { return mAutoPlaySequenceId; }
    void setAutoPlaySequenceId(int nId) { mAutoPlaySequenceId = nId; }
    // -1 when no timeline has the name; the first one in document order otherwise.
    int findSequenceId(const char* pszName) const;
    CCBSequence* findSequence(int nId) const;

    // Not retained: the root keeps the manager as its user object.
    CCNode* getRootNode() const { return mRootNode; }
    void setRootNode(CCNode* pNode) { mRootNode = pNode; }
    const CCSize& getRootContainerSize() const { return mRootContainerSize; }
    void setRootContainerSize(const CCSize& size) { mRootContainerSize = size; }
    // The node's content size, or the root container size without a node.
    CCSize getContainerSize(CCNode* pNode) const;
    CCObject* getOwner() const { return mOwner; }
    void setOwner(CCObject* pOwner) { mOwner = pOwner; }
    bool isScriptControlled() const { return mScriptControlled; }
    void setScriptControlled(bool b) { mScriptControlled = b; }

    // The node's timelines: timeline id to a dictionary of property name to
    // CCBSequenceProperty. Nodes are kept in the order they were added.
    void addNode(CCNode* pNode, CCDictionary* pSeq);
    CCDictionary* getNodeSequences(CCNode* pNode) const;
    void setBaseValue(CCObject* pValue, CCNode* pNode, const char* pPropName);
    CCObject* getBaseValue(CCNode* pNode, const char* pPropName) const;
    CCDictionary* getBaseValues(CCNode* pNode) const;
    void moveAnimationsFromNode(CCNode* fromNode, CCNode* toNode);

    // Script-controlled documents: controller name, outlets, callbacks and the
    // "type:name" texts of timeline callbacks.
    const std::string& getDocumentControllerName() const { return mDocumentControllerName; }
    void setDocumentControllerName(const std::string& name) { mDocumentControllerName = name; }
    void addDocumentOutletName(const std::string& name) { mDocumentOutletNames.push_back(name); }
    void addDocumentOutletNode(CCNode* pNode);
    void addDocumentCallbackName(const std::string& name) { mDocumentCallbackNames.push_back(name); }
    void addDocumentCallbackNode(CCNode* pNode);
    void addDocumentCallbackControlEvents(unsigned int eventType);
    const std::vector<std::string>& getDocumentOutletNames() const { return mDocumentOutletNames; }
    // New autoreleased arrays. The lists themselves do not retain their nodes: they are
    // nodes of this document, and the root keeps the manager alive.
    CCArray* getDocumentOutletNodes() const;
    const std::vector<std::string>& getDocumentCallbackNames() const { return mDocumentCallbackNames; }
    CCArray* getDocumentCallbackNodes() const;
    CCArray* getDocumentCallbackControlEvents() const { return mDocumentCallbackControlEvents; }
    void addKeyframeCallback(const std::string& text) { mKeyframeCallbacks.push_back(text); }
    const std::vector<std::string>& getKeyframeCallbacks() const { return mKeyframeCallbacks; }

private:
    struct NodeEntry {
        CCNode* pNode;
        CCDictionary* pDict;  // retained
    };
    static CCDictionary* find(const std::vector<NodeEntry>& list, CCNode* pNode);
    static void put(std::vector<NodeEntry>& list, CCNode* pNode, CCDictionary* pDict);
    static CCDictionary* take(std::vector<NodeEntry>& list, CCNode* pNode);

    CCArray* mSequences;
    std::vector<NodeEntry> mNodeSequences;
    std::vector<NodeEntry> mBaseValues;
    int mAutoPlaySequenceId = -1;
    CCNode* mRootNode = nullptr;
    CCSize mRootContainerSize;
    CCObject* mOwner = nullptr;
    bool mScriptControlled = false;
    std::string mDocumentControllerName;
    std::vector<std::string> mDocumentOutletNames;
    std::vector<CCNode*> mDocumentOutletNodes;
    std::vector<std::string> mDocumentCallbackNames;
    std::vector<CCNode*> mDocumentCallbackNodes;
    CCArray* mDocumentCallbackControlEvents;
    std::vector<std::string> mKeyframeCallbacks;
};

}  // namespace extension
}  // namespace e2d

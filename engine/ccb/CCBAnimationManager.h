// The timelines of one scene-file document, the state the reader fills for them (the
// timeline list, the auto-play id, the root node and its container size, the per-node
// timelines and base values, the owner and the document's callback and outlet lists)
// and their playing: each animated property runs an action sequence from keyframe to
// keyframe, the callback and sound channels run on the root, and at the end the
// chained timeline starts and the delegate is told.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCGeometry.h"
#include "base/CCObject.h"
#include "ccb/CCBAnimatedValue.h"
#include "ccb/CCBNodeTimelines.h"
#include "nodes/CCNode.h"

namespace e2d {
class CCActionInterval;
class CCFiniteTimeAction;
class CCNode;
namespace extension {

class CCBKeyframe;
struct CCBKeyframeData;
class CCBSequence;
class CCBSequenceProperty;

class CCBAnimationManager;

// Told when a timeline has run to its end (not when another one replaced it). The
// managers holding a delegate are linked to it both ways: a delegate destroyed first
// leaves each of them without delegate, a manager destroyed first is forgotten.
class CCBAnimationManagerDelegate {
public:
    CCBAnimationManagerDelegate() = default;
    // A copy is held by no manager.
    CCBAnimationManagerDelegate(const CCBAnimationManagerDelegate&) {}
    CCBAnimationManagerDelegate& operator=(const CCBAnimationManagerDelegate&) { return *this; }
    virtual void completedAnimationSequenceNamed(const char* name) = 0;
    virtual ~CCBAnimationManagerDelegate();

private:
    friend class CCBAnimationManager;
    std::vector<CCBAnimationManager*> m_vecHolders;
};

class CCBAnimationManager : public CCObject, public CCNodeDestructionListener {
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

    // Runs the first timeline of that name (tween 0 in the first form); an unknown name
    // is logged and changes nothing.
    void runAnimations(const char* pszName);
    void runAnimations(const char* pszName, float fTweenDuration);
    // Runs the timeline with that id: every animated node goes to the timeline's first
    // frame (tweened over fTweenDuration when above 0) and runs its keyframes; what the
    // timeline does not animate returns to its base value. An unknown id, or a manager
    // without root, is logged and changes nothing. Animated nodes no longer in the
    // root's tree (the manager does not own them) are left alone.
    void runAnimations(int nSeqId, float fTweenDuration);
    // The name of the timeline started last, until it completes; null when none runs.
    const char* getRunningSequenceName() const;
    // Not retained.
    CCBAnimationManagerDelegate* getDelegate() const { return mDelegate; }
    void setDelegate(CCBAnimationManagerDelegate* pDelegate);

    // Not retained: the root keeps the manager as its user object.
    CCNode* getRootNode() const { return mRootNode; }
    // Not retained (the root holds its manager): the manager forgets a root destroyed
    // before it, and a later runAnimations logs and does nothing.
    void setRootNode(CCNode* pNode);
    const CCSize& getRootContainerSize() const { return mRootContainerSize; }
    void setRootContainerSize(const CCSize& size) { mRootContainerSize = size; }
    // The node's content size, or the root container size without a node.
    CCSize getContainerSize(CCNode* pNode) const;
    CCObject* getOwner() const { return mOwner; }
    // A node owner is tracked, not held (it may hold the document): the manager forgets
    // it when it is destroyed. Any other owner is retained until replaced.
    void setOwner(CCObject* pOwner);
    bool isScriptControlled() const { return mScriptControlled; }
    void setScriptControlled(bool b) { mScriptControlled = b; }

    // The node's timelines: timeline id to a dictionary of property name to
    // CCBSequenceProperty. Nodes are kept in the order they were added.
    void addNode(CCNode* pNode, CCDictionary* pSeq);
    // The same as the reader keeps them; nothing when there is no timeline.
    void addNode(CCNode* pNode, CCBNodeTimelines&& timelines);
    // The lists of this document's node timelines: the reader fills each node's
    // timelines into them before it gives them to addNode.
    CCBTimelineStore* getTimelineStore() { return &mTimelineStore; }
    CCDictionary* getNodeSequences(CCNode* pNode) const;
    void setBaseValue(CCObject* pValue, CCNode* pNode, const char* pPropName);
    // The same with the value as the loaders read it (boxed only when asked for).
    void setBaseValue(const CCBAnimatedValue& value, CCNode* pNode, const char* pPropName);
    // The same with the name as the timeline store keeps it (CCBTimelineStore::intern).
    void setBaseValue(const CCBAnimatedValue& value, CCNode* pNode, const std::string* pStoredName) {
        if (pNode && !value.empty()) storeBaseValue(value, pNode, pStoredName);
    }
    CCObject* getBaseValue(CCNode* pNode, const char* pPropName) const;
    // Null when the node has no base value of that name.
    const CCBAnimatedValue* findBaseValue(CCNode* pNode, const char* pPropName) const;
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
    friend class CCBAnimationManagerDelegate;

    void nodeDestroyed(CCNode* pNode) override;
    // setBaseValue with the name interned in the timeline store.
    void storeBaseValue(const CCBAnimatedValue& value, CCNode* pNode, const std::string* pName);

    // ---- playing (CCBAnimationManagerPlay.cpp) ----
    void sequenceCompleted();
    // A node's animated property as its values are applied: the kind its name gives
    // and, for positions and scales, the node's base value of it (null when none),
    // each found once for all the values of a track.
    struct PropertyTarget {
        CCNode* pNode;
        const char* pszName;
        int nKind;
        const CCBAnimatedValue* pBase;
        bool bTyped;  // pBase gives the position or scale type
        int nType;
    };
    PropertyTarget targetOf(CCNode* pNode, const char* pszPropName) const;
    // The same with the kind already known (propertyKind of the name).
    PropertyTarget targetOf(CCNode* pNode, const char* pszPropName, int nKind) const;
    static int propertyKind(const char* pszPropName);
    void setFirstFrame(const PropertyTarget& target, const CCBNodeTimelines::Track& track, float fTweenDuration);
    void runPropertyAction(const PropertyTarget& target, const CCBNodeTimelines::Track& track, float fTweenDuration);
    // The root's actions for a channel; autoreleased, null when the channel adds nothing.
    CCFiniteTimeAction* actionForCallbackChannel(CCBSequenceProperty* pChannel);
    CCFiniteTimeAction* actionForSoundChannel(CCBSequenceProperty* pChannel);

    // ---- keyframes to actions (CCBKeyframeActions.cpp) ----
    // Sets the value at once, or tweens to it when fTweenDuration is above 0.
    void setAnimatedProperty(const PropertyTarget& target, const CCBAnimatedValue& value, float fTweenDuration);
    // The same for every kind and value (setAnimatedProperty takes the usual ones itself).
    __attribute__((noinline)) void setAnyAnimatedProperty(const PropertyTarget& target, const CCBAnimatedValue& value,
                                                          float fTweenDuration);
    // The action from one keyframe (none: the present state) to the next; autoreleased,
    // null (logged) when the property or its value gives none.
    CCActionInterval* getAction(const CCBKeyframeData* pKeyframe0, const CCBKeyframeData& keyframe1,
                                const PropertyTarget& target);
    // The action wrapped in the ease of the keyframe's easing type; sequences unchanged.
    CCActionInterval* getEaseAction(CCActionInterval* pAction, int nEasingType, float fEasingOpt);
    // The x and y of a position or scale value whose type the node's base value gives;
    // false (logged) without a usable base value.
    static bool relativePair(const PropertyTarget& target, const CCBAnimatedValue& value, float* pX, float* pY);
    // The action of a segment of that duration to the value; as getAction.
    CCActionInterval* segmentAction(float fDuration, const CCBAnimatedValue& value, const PropertyTarget& target);
    // The same for every kind and value (segmentAction takes the usual ones itself).
    __attribute__((noinline)) CCActionInterval* anySegmentAction(float fDuration, const CCBAnimatedValue& value,
                                                                 const PropertyTarget& target);
    // Where a position value of the target puts its node.
    CCPoint positionOf(const PropertyTarget& target, float x, float y) const;
    // The size a position of the node is relative to: its parent's, or the root container's.
    CCSize parentSizeOf(CCNode* pNode) const {
        CCNode* parent = pNode->getParent();
        return parent ? parent->getContentSize() : mRootContainerSize;
    }

    // Values by node, kept in the order the nodes came, found by hashing into an index
    // of their places (open addressing, at most a quarter full: no allocation per node).
    template <class T>
    class NodeTable {
    public:
        using Entry = std::pair<CCNode*, T>;
        T* find(CCNode* pNode) {
            // The reader fills one node at a time, its entry the last one; a timeline
            // starting asks for one node several times in a row.
            if (m_uLast < m_entries.size() && m_entries[m_uLast].first == pNode) return &m_entries[m_uLast].second;
            if (!m_entries.empty() && m_entries.back().first == pNode) return &m_entries.back().second;
            const long nPlace = placeIn(pNode);
            if (nPlace < 0) return nullptr;
            m_uLast = size_t(nPlace);
            return &m_entries[m_uLast].second;
        }
        const T* find(CCNode* pNode) const { return const_cast<NodeTable*>(this)->find(pNode); }
        // The node's value, made empty on first use.
        T& at(CCNode* pNode) {
            if (!m_entries.empty() && m_entries.back().first == pNode) return m_entries.back().second;
            // One probe finds the node or the free slot it takes.
            Slot* pSlot = m_index.empty() ? nullptr : &slotFor(pNode);
            if (pSlot && *pSlot) {
                m_uLast = *pSlot - 1;
                return m_entries[m_uLast].second;
            }
            m_entries.emplace_back(pNode, T());
            if (!pSlot || m_entries.size() * 4 > m_index.size()) {
                reindex();
            } else {
                *pSlot = Slot(m_entries.size());
            }
            return m_entries.back().second;
        }
        // Moves the node's value out and forgets the node; false when it had none.
        bool take(CCNode* pNode, T* pOut) {
            const long nPlace = placeIn(pNode);
            if (nPlace < 0) return false;
            const size_t uPlace = size_t(nPlace);
            *pOut = std::move(m_entries[uPlace].second);
            m_entries.erase(m_entries.begin() + long(uPlace));
            reindex();
            return true;
        }
        const std::vector<Entry>& entries() const { return m_entries; }
        // The node's place in entries(), or -1 when it has none.
        long placeIn(CCNode* pNode) {
            if (!pNode || m_index.empty()) return -1;
            return long(slotFor(pNode)) - 1;
        }

    private:
        // A slot holds a node's place in m_entries plus one (0: free); four bytes a
        // slot keep the index of a thousand nodes in a few pages.
        using Slot = std::uint32_t;
        // The first slot holding the node or free, probing from the node's hash.
        Slot& slotFor(CCNode* pNode) {
            std::uint64_t v = reinterpret_cast<std::uintptr_t>(pNode);
            v ^= v >> 33;
            v *= 0xff51afd7ed558ccdull;
            v ^= v >> 33;
            const size_t uMask = m_index.size() - 1;
            size_t i = size_t(v) & uMask;
            while (m_index[i] && m_entries[m_index[i] - 1].first != pNode) i = (i + 1) & uMask;
            return m_index[i];
        }
        void reindex() {
            size_t uSlots = 16;
            while (uSlots < m_entries.size() * 8) uSlots *= 2;
            m_index.assign(uSlots, Slot(0));
            for (size_t i = 0; i < m_entries.size(); ++i) slotFor(m_entries[i].first) = Slot(i + 1);
        }

        std::vector<Entry> m_entries;
        std::vector<Slot> m_index;
        mutable size_t m_uLast = 0;  // the place found last
    };
    struct BaseValue {
        const std::string* name = nullptr;  // interned in mTimelineStore
        CCBAnimatedValue value;
    };
    // A node's base values: a range of mBaseValueList. A record's values are set
    // together, at the end of the list; a node set again after others moves its range
    // to the end first.
    struct BaseRange {
        unsigned first = 0;
        unsigned count = 0;
    };

    CCArray* mSequences;
    CCBTimelineStore mTimelineStore;                     // what mNodeSequences' ranges are of
    mutable NodeTable<CCBNodeTimelines> mNodeSequences;  // made into dictionaries on request
    CCBBlockList<BaseValue> mBaseValueList;
    NodeTable<BaseRange> mBaseValues;
    int mAutoPlaySequenceId = 0;
    CCNode* mRootNode = nullptr;
    CCSize mRootContainerSize;
    CCObject* mOwner = nullptr;
    CCNode* mOwnerNode = nullptr;  // mOwner when it is a node (tracked); else mOwner is retained
    CCBAnimationManagerDelegate* mDelegate = nullptr;
    CCBSequence* mRunningSequence = nullptr;  // one of mSequences
    bool mLoggedDetachedNodes = false;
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

// CCBAnimationManager: the state the reader fills (timelines, root, owner, callback
// and outlet lists, base values) and its look-ups; the playing is in
// CCBAnimationManagerPlay.cpp.
#include "ccb/CCBAnimationManager.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/CCValue.h"
#include "ccb/CCBSequence.h"
#include "nodes/CCNode.h"

namespace e2d {
namespace extension {

// Both arrays hold the reference made by new, which the destructor releases.
CCBAnimationManager::CCBAnimationManager() : mSequences(new CCArray()), mDocumentCallbackControlEvents(new CCArray()) {}

CCBAnimationManagerDelegate::~CCBAnimationManagerDelegate() {
    // A delegate destroyed first clears the back pointer of each manager in its holder list, so
    // none of them calls it afterwards.
    for (CCBAnimationManager* pManager : m_vecHolders) pManager->mDelegate = nullptr;
}

CCBAnimationManager::~CCBAnimationManager() {
    // Going through the setters unregisters the destruction listeners, releases an owner that was
    // retained, and takes this manager off its delegate's list before the members go.
    setRootNode(nullptr);
    setOwner(nullptr);
    setDelegate(nullptr);
    mSequences->release();
    mDocumentCallbackControlEvents->release();
}

void CCBAnimationManager::setRootNode(CCNode* pNode) {
    if (pNode == mRootNode) return;
    // The old root stops notifying this manager; the new one will call nodeDestroyed when it is
    // destroyed.
    if (mRootNode) mRootNode->removeDestructionListener(this);
    mRootNode = pNode;
    if (mRootNode) mRootNode->addDestructionListener(this);
}

void CCBAnimationManager::setOwner(CCObject* pOwner) {
    if (pOwner == mOwner) return;
    // A node owner was only tracked, so it is unregistered; any other owner was retained, so it is
    // released. The new owner is sorted the same way through dynamic_cast.
    if (mOwnerNode) {
        mOwnerNode->removeDestructionListener(this);
    } else if (mOwner) {
        mOwner->release();
    }
    mOwner = pOwner;
    mOwnerNode = dynamic_cast<CCNode*>(pOwner);
    if (mOwnerNode) {
        mOwnerNode->addDestructionListener(this);
    } else if (mOwner) {
        mOwner->retain();
    }
}

// The pointers are dropped without a release because neither was retained. A node that is both
// root and owner clears both.
void CCBAnimationManager::nodeDestroyed(CCNode* pNode) {
    if (pNode == mRootNode) mRootNode = nullptr;
    if (pNode == mOwnerNode) mOwner = mOwnerNode = nullptr;
}

void CCBAnimationManager::setDelegate(CCBAnimationManagerDelegate* pDelegate) {
    if (pDelegate == mDelegate) return;
    if (mDelegate) {
        std::vector<CCBAnimationManager*>& holders = mDelegate->m_vecHolders;
        // Erase-remove drops every entry for this manager from the old delegate's holder list.
        holders.erase(std::remove(holders.begin(), holders.end(), this), holders.end());
    }
    mDelegate = pDelegate;
    if (mDelegate) mDelegate->m_vecHolders.push_back(this);
}

int CCBAnimationManager::findSequenceId(const char* pszName) const {
    const unsigned n = mSequences->count();
    for (unsigned i = 0; i < n; ++i) {
        CCBSequence* seq = static_cast<CCBSequence*>(mSequences->objectAtIndex(i));
        // A null name matches nothing, so the loop runs to the end and gives -1.
        if (pszName && std::strcmp(seq->getName(), pszName) == 0) return seq->getSequenceId();
    }
    return -1;
}

CCBSequence* CCBAnimationManager::findSequence(int nId) const {
    const unsigned n = mSequences->count();
    for (unsigned i = 0; i < n; ++i) {
        CCBSequence* seq = static_cast<CCBSequence*>(mSequences->objectAtIndex(i));
        if (seq->getSequenceId() == nId) return seq;
    }
    return nullptr;
}

CCSize CCBAnimationManager::getContainerSize(CCNode* pNode) const {
    return pNode ? pNode->getContentSize() : mRootContainerSize;
}

// ===== node timelines and base values =====

void CCBAnimationManager::addNode(CCNode* pNode, CCDictionary* pSeq) {
    // at() makes an empty entry on the node's first use, so a node added twice keeps its first
    // place in the order.
    if (pNode && pSeq) mNodeSequences.at(pNode).setDictionary(pSeq);
}

void CCBAnimationManager::addNode(CCNode* pNode, CCBNodeTimelines&& timelines) {
    // Timelines moved in replace what the node had. An empty set is ignored and leaves the earlier
    // timelines in place.
    if (pNode && !timelines.empty()) mNodeSequences.at(pNode) = std::move(timelines);
}

CCDictionary* CCBAnimationManager::getNodeSequences(CCNode* pNode) const {
    CCBNodeTimelines* seqs = mNodeSequences.find(pNode);
    return seqs ? seqs->dictionary() : nullptr;
}

void CCBAnimationManager::setBaseValue(CCObject* pValue, CCNode* pNode, const char* pPropName) {
    if (!pValue) return;
    CCBAnimatedValue value;
    value.setObject(pValue);
    setBaseValue(value, pNode, pPropName);
}

void CCBAnimationManager::setBaseValue(const CCBAnimatedValue& value, CCNode* pNode, const char* pPropName) {
    if (!pNode || value.empty() || !pPropName) return;
    // Interning lets storeBaseValue spot a name already set for the node by comparing pointers.
    storeBaseValue(value, pNode, mTimelineStore.intern(pPropName, std::strlen(pPropName)));
}

void CCBAnimationManager::storeBaseValue(const CCBAnimatedValue& value, CCNode* pNode, const std::string* pName) {
    BaseRange& range = mBaseValues.at(pNode);
    CCBBlockList<BaseValue>& list = mBaseValueList;
    // A node with no values starts its range at the list's end, where its first value will go.
    if (range.count == 0) range.first = unsigned(list.size());
    // The range is not at the list's end when another node's values were appended after it. Its
    // values are then moved to the end, leaving the old slots with moved-from values, so the range
    // stays contiguous. For example, if A holds slots 0–1 and B added slot 2, setting A again
    // moves 0–1 to 3–4 and the new value goes to 5.
    if (range.first + range.count != list.size()) {
        // The value may be among those moved: it is kept aside.
        const CCBAnimatedValue keptValue(value);
        const unsigned first = unsigned(list.size());
        for (unsigned i = 0; i < range.count; ++i) {
            BaseValue& moved = list.emplace_back();
            moved.name = list[range.first + i].name;
            moved.value = std::move(list[range.first + i].value);
        }
        range.first = first;
        // On the recursive call the range ends at the list's end, so it replaces or appends.
        return storeBaseValue(keptValue, pNode, pName);
    }
    // A replaced value moves to the end, as in a dictionary.
    const unsigned end = range.first + range.count;
    // For values a, b and c with b set again, b's slot bubbles to the end, giving a, c, b, and the
    // new value is written there.
    for (unsigned i = range.first; i < end; ++i) {
        if (list[i].name == pName) {
            const CCBAnimatedValue kept(value);  // it may be one of those that move
            for (; i + 1 < end; ++i) {
                std::swap(list[i].name, list[i + 1].name);
                std::swap(list[i].value, list[i + 1].value);
            }
            list[end - 1].value = kept;
            return;
        }
    }
    BaseValue& added = list.emplace_back();
    added.name = pName;
    added.value = value;
    ++range.count;
}

const CCBAnimatedValue* CCBAnimationManager::findBaseValue(CCNode* pNode, const char* pPropName) const {
    const BaseRange* range = mBaseValues.find(pNode);
    if (!range || !pPropName) return nullptr;
    for (unsigned i = range->first; i < range->first + range->count; ++i) {
        // The first letter settles most names without a full comparison.
        const std::string& name = *mBaseValueList[i].name;
        // A caller passing the stored string's own c_str() matches without any character
        // comparison.
        if (name.c_str() == pPropName) return &mBaseValueList[i].value;
        if (name[0] == pPropName[0] && std::strcmp(name.c_str(), pPropName) == 0) return &mBaseValueList[i].value;
    }
    return nullptr;
}

CCObject* CCBAnimationManager::getBaseValue(CCNode* pNode, const char* pPropName) const {
    const CCBAnimatedValue* value = findBaseValue(pNode, pPropName);
    // object() boxes an unboxed base value on its first request, so this call can allocate.
    return value ? value->object() : nullptr;
}

void CCBAnimationManager::moveAnimationsFromNode(CCNode* fromNode, CCNode* toNode) {
    BaseRange base;
    // Only a node that had an entry is moved. The destination's earlier entry, if any, is
    // overwritten, and take reindexes the table.
    if (mBaseValues.take(fromNode, &base)) mBaseValues.at(toNode) = base;
    CCBNodeTimelines seqs;
    if (mNodeSequences.take(fromNode, &seqs)) mNodeSequences.at(toNode) = std::move(seqs);
}

namespace {
CCArray* arrayOf(const std::vector<CCNode*>& nodes) {
    // Each call builds a new array from the list, so changes to it never reach the manager's list.
    CCArray* array = CCArray::createWithCapacity(unsigned(nodes.size()));
    for (CCNode* node : nodes) array->addObject(node);
    return array;
}
}  // namespace

void CCBAnimationManager::addDocumentOutletNode(CCNode* pNode) {
    // Null nodes are skipped.
    if (pNode) mDocumentOutletNodes.push_back(pNode);
}

void CCBAnimationManager::addDocumentCallbackNode(CCNode* pNode) {
    if (pNode) mDocumentCallbackNodes.push_back(pNode);
}

CCArray* CCBAnimationManager::getDocumentOutletNodes() const { return arrayOf(mDocumentOutletNodes); }

CCArray* CCBAnimationManager::getDocumentCallbackNodes() const { return arrayOf(mDocumentCallbackNodes); }

void CCBAnimationManager::addDocumentCallbackControlEvents(unsigned int eventType) {
    // The event type is converted to int and stored boxed as a CCInteger, appended in call order.
    mDocumentCallbackControlEvents->addObject(CCInteger::create(int(eventType)));
}

}  // namespace extension
}  // namespace e2d

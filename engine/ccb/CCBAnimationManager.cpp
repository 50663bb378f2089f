#include "ccb/CCBAnimationManager.h"

#include <algorithm>
#include <cstring>

#include "base/CCValue.h"
#include "ccb/CCBSequence.h"
#include "nodes/CCNode.h"

namespace e2d {
namespace extension {

CCBAnimationManager::CCBAnimationManager() : mSequences(new CCArray()), mDocumentCallbackControlEvents(new CCArray()) {}

CCBAnimationManagerDelegate::~CCBAnimationManagerDelegate() {
    for (CCBAnimationManager* pManager : m_vecHolders) pManager->mDelegate = nullptr;
}

CCBAnimationManager::~CCBAnimationManager() {
    setDelegate(nullptr);
    mSequences->release();
    mDocumentCallbackControlEvents->release();
}

void CCBAnimationManager::setDelegate(CCBAnimationManagerDelegate* pDelegate) {
    if (pDelegate == mDelegate) return;
    if (mDelegate) {
        std::vector<CCBAnimationManager*>& holders = mDelegate->m_vecHolders;
        holders.erase(std::remove(holders.begin(), holders.end(), this), holders.end());
    }
    mDelegate = pDelegate;
    if (mDelegate) mDelegate->m_vecHolders.push_back(this);
}

int CCBAnimationManager::findSequenceId(const char* pszName) const {
    const unsigned n = mSequences->count();
    for (unsigned i = 0; i < n; ++i) {
        CCBSequence* seq = static_cast<CCBSequence*>(mSequences->objectAtIndex(i));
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

// ===== node tables =====

CCBAnimationManager::NodeTable::~NodeTable() {
    for (NodeEntry& e : m_entries) e.pDict->release();
}

CCDictionary* CCBAnimationManager::NodeTable::find(CCNode* pNode) const {
    auto it = m_index.find(pNode);
    return it == m_index.end() ? nullptr : m_entries[it->second].pDict;
}

void CCBAnimationManager::NodeTable::put(CCNode* pNode, CCDictionary* pDict) {
    pDict->retain();
    auto it = m_index.find(pNode);
    if (it != m_index.end()) {
        m_entries[it->second].pDict->release();
        m_entries[it->second].pDict = pDict;
        return;
    }
    m_index.emplace(pNode, m_entries.size());
    m_entries.push_back({pNode, pDict});
}

CCDictionary* CCBAnimationManager::NodeTable::take(CCNode* pNode) {
    auto it = m_index.find(pNode);
    if (it == m_index.end()) return nullptr;
    CCDictionary* dict = m_entries[it->second].pDict;
    m_entries.erase(m_entries.begin() + long(it->second));
    m_index.clear();
    for (size_t i = 0; i < m_entries.size(); ++i) m_index.emplace(m_entries[i].pNode, i);
    dict->autorelease();
    return dict;
}

// ===== node timelines and base values =====

void CCBAnimationManager::addNode(CCNode* pNode, CCDictionary* pSeq) {
    if (pNode && pSeq) mNodeSequences.put(pNode, pSeq);
}

CCDictionary* CCBAnimationManager::getNodeSequences(CCNode* pNode) const { return mNodeSequences.find(pNode); }

void CCBAnimationManager::setBaseValue(CCObject* pValue, CCNode* pNode, const char* pPropName) {
    if (!pNode || !pValue || !pPropName) return;
    CCDictionary* props = mBaseValues.find(pNode);
    if (!props) {
        props = CCDictionary::create();
        mBaseValues.put(pNode, props);
    }
    props->setObject(pValue, pPropName);
}

CCObject* CCBAnimationManager::getBaseValue(CCNode* pNode, const char* pPropName) const {
    CCDictionary* props = mBaseValues.find(pNode);
    return props && pPropName ? props->objectForKey(std::string(pPropName)) : nullptr;
}

CCDictionary* CCBAnimationManager::getBaseValues(CCNode* pNode) const { return mBaseValues.find(pNode); }

void CCBAnimationManager::moveAnimationsFromNode(CCNode* fromNode, CCNode* toNode) {
    if (CCDictionary* base = mBaseValues.take(fromNode)) mBaseValues.put(toNode, base);
    if (CCDictionary* seqs = mNodeSequences.take(fromNode)) mNodeSequences.put(toNode, seqs);
}

namespace {
CCArray* arrayOf(const std::vector<CCNode*>& nodes) {
    CCArray* array = CCArray::createWithCapacity(unsigned(nodes.size()));
    for (CCNode* node : nodes) array->addObject(node);
    return array;
}
}  // namespace

void CCBAnimationManager::addDocumentOutletNode(CCNode* pNode) {
    if (pNode) mDocumentOutletNodes.push_back(pNode);
}

void CCBAnimationManager::addDocumentCallbackNode(CCNode* pNode) {
    if (pNode) mDocumentCallbackNodes.push_back(pNode);
}

CCArray* CCBAnimationManager::getDocumentOutletNodes() const { return arrayOf(mDocumentOutletNodes); }

CCArray* CCBAnimationManager::getDocumentCallbackNodes() const { return arrayOf(mDocumentCallbackNodes); }

void CCBAnimationManager::addDocumentCallbackControlEvents(unsigned int eventType) {
    mDocumentCallbackControlEvents->addObject(CCInteger::create(int(eventType)));
}

}  // namespace extension
}  // namespace e2d

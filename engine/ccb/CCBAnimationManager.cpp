#include "ccb/CCBAnimationManager.h"

#include <cstring>

#include "base/CCValue.h"
#include "ccb/CCBSequence.h"
#include "nodes/CCNode.h"

namespace e2d {
namespace extension {

CCBAnimationManager::CCBAnimationManager() : mSequences(new CCArray()), mDocumentCallbackControlEvents(new CCArray()) {}

CCBAnimationManager::~CCBAnimationManager() {
    for (NodeEntry& e : mNodeSequences) e.pDict->release();
    for (NodeEntry& e : mBaseValues) e.pDict->release();
    mSequences->release();
    mDocumentCallbackControlEvents->release();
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

CCDictionary* CCBAnimationManager::find(const std::vector<NodeEntry>& list, CCNode* pNode) {
    for (const NodeEntry& e : list) {
        if (e.pNode == pNode) return e.pDict;
    }
    return nullptr;
}

void CCBAnimationManager::put(std::vector<NodeEntry>& list, CCNode* pNode, CCDictionary* pDict) {
    pDict->retain();
    for (NodeEntry& e : list) {
        if (e.pNode == pNode) {
            e.pDict->release();
            e.pDict = pDict;
            return;
        }
    }
    list.push_back({pNode, pDict});
}

CCDictionary* CCBAnimationManager::take(std::vector<NodeEntry>& list, CCNode* pNode) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->pNode == pNode) {
            CCDictionary* dict = it->pDict;
            list.erase(it);
            dict->autorelease();
            return dict;
        }
    }
    return nullptr;
}

void CCBAnimationManager::addNode(CCNode* pNode, CCDictionary* pSeq) {
    if (pNode && pSeq) put(mNodeSequences, pNode, pSeq);
}

CCDictionary* CCBAnimationManager::getNodeSequences(CCNode* pNode) const { return find(mNodeSequences, pNode); }

void CCBAnimationManager::setBaseValue(CCObject* pValue, CCNode* pNode, const char* pPropName) {
    if (!pNode || !pValue || !pPropName) return;
    CCDictionary* props = find(mBaseValues, pNode);
    if (!props) {
        props = CCDictionary::create();
        put(mBaseValues, pNode, props);
    }
    props->setObject(pValue, pPropName);
}

CCObject* CCBAnimationManager::getBaseValue(CCNode* pNode, const char* pPropName) const {
    CCDictionary* props = find(mBaseValues, pNode);
    return props && pPropName ? props->objectForKey(std::string(pPropName)) : nullptr;
}

CCDictionary* CCBAnimationManager::getBaseValues(CCNode* pNode) const { return find(mBaseValues, pNode); }

void CCBAnimationManager::moveAnimationsFromNode(CCNode* fromNode, CCNode* toNode) {
    if (CCDictionary* base = take(mBaseValues, fromNode)) put(mBaseValues, toNode, base);
    if (CCDictionary* seqs = take(mNodeSequences, fromNode)) put(mNodeSequences, toNode, seqs);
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

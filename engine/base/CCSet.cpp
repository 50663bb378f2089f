// CCSet: membership by identity over an address-ordered set.
#include "base/CCSet.h"

#include "base/CCDataVisitor.h"
#include "base/ccMisuse.h"

namespace e2d {

CCSet::CCSet() : m_pSet(new std::set<CCObject*>()) {}

CCSet::CCSet(const CCSet& rSetObject) : CCObject(), m_pSet(new std::set<CCObject*>()) {
    for (CCObject* pObject : *rSetObject.m_pSet) {
        if (pObject == nullptr) {
            break;
        }
        m_pSet->insert(pObject);
        pObject->retain();
    }
}

CCSet::~CCSet() {
    removeAllObjects();
    CC_SAFE_DELETE(m_pSet);
}

CCSet* CCSet::copy() { return new CCSet(*this); }

CCSet* CCSet::mutableCopy() { return copy(); }

int CCSet::count() { return static_cast<int>(m_pSet->size()); }

void CCSet::addObject(CCObject* pObject) {
    if (ccMisuseNull("CCSet::addObject", pObject)) {
        return;
    }
    // A member is stored once and holds one reference, however often it is added.
    if (m_pSet->insert(pObject).second) {
        pObject->retain();
    }
}

void CCSet::removeObject(CCObject* pObject) {
    if (m_pSet->erase(pObject) > 0) {
        pObject->release();
    }
}

void CCSet::removeAllObjects() {
    // Emptied first: a member's destructor may look at this set.
    std::set<CCObject*> members;
    members.swap(*m_pSet);
    for (CCObject* pObject : members) {
        CC_SAFE_RELEASE(pObject);
    }
}

bool CCSet::containsObject(CCObject* pObject) { return m_pSet->find(pObject) != m_pSet->end(); }

CCSetIterator CCSet::begin() { return m_pSet->begin(); }

CCSetIterator CCSet::end() { return m_pSet->end(); }

CCObject* CCSet::anyObject() {
    for (CCObject* pObject : *m_pSet) {
        if (pObject != nullptr) {
            return pObject;
        }
    }
    return nullptr;
}

void CCSet::acceptVisitor(CCDataVisitor& visitor) { visitor.visit(this); }

}  // namespace e2d

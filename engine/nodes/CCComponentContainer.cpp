// CCComponentContainer: attach, detach and update a node's components.
#include "nodes/CCComponentContainer.h"

#include <string>

#include "base/CCDictionary.h"
#include "nodes/CCComponent.h"
#include "nodes/CCNode.h"
#include "platform/CCCommon.h"

namespace e2d {

CCComponentContainer::CCComponentContainer(CCNode* pNode) : m_pComponents(nullptr), m_pOwner(pNode) {}

CCComponentContainer::~CCComponentContainer() { CC_SAFE_RELEASE(m_pComponents); }

CCComponent* CCComponentContainer::get(const char* pName) const {
    if (!pName || !m_pComponents) return nullptr;
    return dynamic_cast<CCComponent*>(m_pComponents->objectForKey(std::string(pName)));
}

bool CCComponentContainer::add(CCComponent* pCom) {
    if (!pCom) {
        CCLog("CCComponentContainer::add: null component");
        return false;
    }
    if (!m_pComponents) {
        m_pComponents = CCDictionary::create();
        m_pComponents->retain();
        m_pOwner->scheduleUpdate();
    }
    if (get(pCom->getName())) return false;
    pCom->setOwner(m_pOwner);
    m_pComponents->setObject(pCom, std::string(pCom->getName()));
    pCom->onEnter();
    return true;
}

void CCComponentContainer::detach(CCComponent* pCom) {
    pCom->onExit();
    pCom->setOwner(nullptr);
    m_pComponents->removeObjectForKey(std::string(pCom->getName()));
}

bool CCComponentContainer::remove(const char* pName) {
    CCComponent* pCom = get(pName);
    if (!pCom) return false;
    detach(pCom);
    return true;
}

bool CCComponentContainer::remove(CCComponent* pCom) {
    if (!m_pComponents) return false;
    CCDictElement* pElement = nullptr;
    CCDICT_FOREACH(m_pComponents, pElement) {
        if (pElement->getObject() == pCom) {
            detach(pCom);
            break;
        }
    }
    return true;
}

void CCComponentContainer::removeAll() {
    if (!m_pComponents) return;
    CCDictElement* pElement = nullptr;
    CCDICT_FOREACH(m_pComponents, pElement) {
        CCComponent* pCom = static_cast<CCComponent*>(pElement->getObject());
        pCom->onExit();
        pCom->setOwner(nullptr);
        m_pComponents->removeObjectForKey(pElement->getStrKeyString());
    }
    m_pOwner->unscheduleUpdate();
}

void CCComponentContainer::visit(float fDelta) {
    if (!m_pComponents) return;
    CCDictElement* pElement = nullptr;
    CCDICT_FOREACH(m_pComponents, pElement) static_cast<CCComponent*>(pElement->getObject())->update(fDelta);
}

bool CCComponentContainer::isEmpty() const { return !m_pComponents || m_pComponents->count() == 0; }

}  // namespace e2d

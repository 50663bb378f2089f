// CCComponentContainer: attach, detach and update a node's components.
#include "nodes/CCComponentContainer.h"

#include <string>
#include <vector>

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

void CCComponentContainer::detach(CCComponent* pCom, const std::string& key) {
    // Out of the dictionary before its onExit runs, so that an onExit removing
    // another component cannot come back to this one.
    pCom->retain();
    m_pComponents->removeObjectForKey(key);
    pCom->onExit();
    pCom->setOwner(nullptr);
    pCom->release();
}

bool CCComponentContainer::remove(const char* pName) {
    CCComponent* pCom = get(pName);
    if (!pCom) return false;
    detach(pCom, pName);
    return true;
}

bool CCComponentContainer::remove(CCComponent* pCom) {
    if (!m_pComponents) return false;
    CCDictElement* pElement = nullptr;
    CCDICT_FOREACH(m_pComponents, pElement) {
        if (pElement->getObject() == pCom) {
            detach(pCom, std::string(pElement->getStrKeyString()));
            break;
        }
    }
    return true;
}

std::vector<std::pair<std::string, CCComponent*>> CCComponentContainer::retainedComponents() const {
    std::vector<std::pair<std::string, CCComponent*>> components;
    CCDictElement* pElement = nullptr;
    CCDICT_FOREACH(m_pComponents, pElement) {
        CCComponent* pCom = static_cast<CCComponent*>(pElement->getObject());
        pCom->retain();
        components.emplace_back(pElement->getStrKeyString(), pCom);
    }
    return components;
}

void CCComponentContainer::removeAll() {
    if (!m_pComponents) return;
    // A snapshot: a component's onExit may remove others.
    for (const auto& entry : retainedComponents()) {
        // Still under its key: an onExit may have removed it meanwhile.
        if (m_pComponents->objectForKey(entry.first) == entry.second) detach(entry.second, entry.first);
        entry.second->release();
    }
    m_pOwner->unscheduleUpdate();
}

void CCComponentContainer::visit(float fDelta) {
    if (!m_pComponents) return;
    // A snapshot: an update may add or remove components.
    for (const auto& entry : retainedComponents()) {
        if (entry.second->getOwner() == m_pOwner) entry.second->update(fDelta);
        entry.second->release();
    }
}

bool CCComponentContainer::isEmpty() const { return !m_pComponents || m_pComponents->count() == 0; }

}  // namespace e2d

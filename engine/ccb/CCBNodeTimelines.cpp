#include "ccb/CCBNodeTimelines.h"

#include "ccb/CCBCast.h"
#include "ccb/CCBSequence.h"

namespace e2d {
namespace extension {

CCBNodeTimelines& CCBNodeTimelines::operator=(CCBNodeTimelines&& other) noexcept {
    if (this != &other) {
        clear();
        m_ids = std::move(other.m_ids);
        m_props = std::move(other.m_props);
        m_pDict = other.m_pDict;
        other.m_ids.clear();
        other.m_props.clear();
        other.m_pDict = nullptr;
    }
    return *this;
}

void CCBNodeTimelines::clear() {
    for (auto& p : m_props) p.second->release();
    m_props.clear();
    m_ids.clear();
    if (m_pDict) m_pDict->release();
    m_pDict = nullptr;
}

void CCBNodeTimelines::beginTimeline(int nSeqId) {
    if (m_pDict && !m_pDict->objectForKey(nSeqId)) m_pDict->setObject(CCDictionary::create(), nSeqId);
    m_ids.push_back(nSeqId);  // with a dictionary: the timeline properties go to
}

void CCBNodeTimelines::addProperty(CCBSequenceProperty* pProp) {
    if (!pProp || m_ids.empty()) return;
    const int nSeqId = m_ids.back();
    if (m_pDict) {
        if (CCDictionary* props = ccbCast<CCDictionary>(m_pDict->objectForKey(nSeqId)))
            props->setObject(pProp, pProp->getNameString());
        return;
    }
    for (auto it = m_props.begin(); it != m_props.end(); ++it) {
        if (it->first == nSeqId && it->second->getNameString() == pProp->getNameString()) {
            it->second->release();
            m_props.erase(it);
            break;
        }
    }
    pProp->retain();
    m_props.emplace_back(nSeqId, pProp);
}

void CCBNodeTimelines::setDictionary(CCDictionary* pDict) {
    if (pDict) pDict->retain();
    clear();
    m_pDict = pDict;
}

CCDictionary* CCBNodeTimelines::dictionary() {
    if (m_pDict || m_ids.empty()) return m_pDict;
    CCDictionary* dict = new CCDictionary();
    for (int nSeqId : m_ids) {
        CCDictionary* props = ccbCast<CCDictionary>(dict->objectForKey(nSeqId));
        if (!props) {
            props = CCDictionary::create();
            dict->setObject(props, nSeqId);
        }
        for (const auto& p : m_props) {
            if (p.first == nSeqId) props->setObject(p.second, p.second->getNameString());
        }
    }
    clear();
    m_pDict = dict;
    return m_pDict;
}

void CCBNodeTimelines::propertiesOf(int nSeqId, std::vector<CCBSequenceProperty*>& out) const {
    if (!m_pDict) {
        for (const auto& p : m_props) {
            if (p.first == nSeqId) out.push_back(p.second);
        }
        return;
    }
    CCDictionary* props = ccbCast<CCDictionary>(m_pDict->objectForKey(nSeqId));
    CCDictElement* el = nullptr;
    CCDICT_FOREACH(props, el) {
        if (CCBSequenceProperty* prop = ccbCast<CCBSequenceProperty>(el->getObject())) out.push_back(prop);
    }
}

}  // namespace extension
}  // namespace e2d

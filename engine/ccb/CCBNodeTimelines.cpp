// CCBNodeTimelines: a node's animated properties per timeline, filled in document
// order, and the dictionary form made on request.
#include "ccb/CCBNodeTimelines.h"

#include <algorithm>

#include "ccb/CCBCast.h"
#include "ccb/CCBSequence.h"

namespace e2d {
namespace extension {

unsigned CCBNodeTimelines::Track::keyframeCount() const {
    return m_pProperty ? m_pProperty->keyframeCount() : unsigned(m_pKeyframes->size());
}

const CCBKeyframeData& CCBNodeTimelines::Track::keyframeAt(unsigned i) const {
    return m_pProperty ? m_pProperty->keyframeAt(i) : (*m_pKeyframes)[i];
}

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
    m_props.clear();
    m_ids.clear();
    if (m_pDict) m_pDict->release();
    m_pDict = nullptr;
}

void CCBNodeTimelines::beginTimeline(int nSeqId) {
    if (m_pDict && !m_pDict->objectForKey(nSeqId)) m_pDict->setObject(CCDictionary::create(), nSeqId);
    m_ids.push_back(nSeqId);
}

std::vector<CCBKeyframeData>& CCBNodeTimelines::addProperty(const std::string& name, int type) {
    if (m_pDict) {
        // The dictionary form takes properties as objects only: these are dropped.
        thread_local std::vector<CCBKeyframeData> dropped;
        dropped.clear();
        return dropped;
    }
    if (m_ids.empty()) m_ids.push_back(0);
    const int nSeqId = m_ids.back();
    for (auto it = m_props.begin(); it != m_props.end(); ++it) {
        if (it->seqId == nSeqId && it->name == name) {
            m_props.erase(it);
            break;
        }
    }
    m_props.push_back(Property{nSeqId, name, type, {}});
    return m_props.back().keyframes;
}

void CCBNodeTimelines::reserveProperties(unsigned n) {
    if (!m_pDict) m_props.reserve(m_props.size() + std::min(n, 16u));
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
        for (const Property& p : m_props) {
            if (p.seqId != nSeqId) continue;
            CCBSequenceProperty* prop = new CCBSequenceProperty();
            prop->setName(p.name.c_str());
            prop->setType(p.type);
            prop->reserveKeyframes(unsigned(p.keyframes.size()));
            for (const CCBKeyframeData& k : p.keyframes) prop->addKeyframe(k);
            props->setObject(prop, p.name);
            prop->release();
        }
    }
    clear();
    m_pDict = dict;
    return m_pDict;
}

void CCBNodeTimelines::tracksOf(int nSeqId, std::vector<Track>& out) const {
    Track track;
    if (!m_pDict) {
        for (const Property& p : m_props) {
            if (p.seqId != nSeqId) continue;
            track.m_pName = &p.name;
            track.m_pKeyframes = &p.keyframes;
            out.push_back(track);
        }
        return;
    }
    CCDictionary* props = ccbCast<CCDictionary>(m_pDict->objectForKey(nSeqId));
    CCDictElement* el = nullptr;
    CCDICT_FOREACH(props, el) {
        if (CCBSequenceProperty* prop = ccbCast<CCBSequenceProperty>(el->getObject())) {
            track.m_pName = &prop->getNameString();
            track.m_pProperty = prop;
            out.push_back(track);
        }
    }
}

}  // namespace extension
}  // namespace e2d

// CCBNodeTimelines: a node's animated properties per timeline, filled in document
// order as ranges of the document's lists, and the dictionary form made on request.
#include "ccb/CCBNodeTimelines.h"


#include "ccb/CCBCast.h"
#include "ccb/CCBSequence.h"

namespace e2d {
namespace extension {

namespace {
// Copies the range [first, first + n) of the list to its end; the copy's first index.
template <class List>
unsigned copyToEnd(List& list, unsigned first, unsigned n) {
    // A range already ending the list stays where it is. Otherwise with ten items, first 3 and n
    // 2, items 3 and 4 are appended at 10 and 11 and 10 is returned. Each item is copied out
    // before push_back, since growth may move the storage list[first + i] lives in.
    const unsigned end = unsigned(list.size());
    if (first + n == end) return first;
    for (unsigned i = 0; i < n; ++i) {
        auto copy = list[first + i];
        list.push_back(copy);
    }
    return end;
}

// What a property of the dictionary form reads into: dropped.
CCBKeyframeData& droppedKeyframe() {
    // One thread-local sink, reset on each call so a dropped keyframe never carries values from an
    // earlier one.
    thread_local CCBKeyframeData dropped;
    dropped = CCBKeyframeData();
    return dropped;
}
}  // namespace

// While fewer than kScanned names are held, each new one goes to m_names and its address to
// m_scanned; later names go to m_moreNames, whose emplace returns the entry for that name whether
// new or already present.
const std::string* CCBTimelineStore::internElsewhere(const char* pszName, size_t nLength) {
    if (m_names.size() < kScanned) {
        m_names.emplace_back(pszName, nLength);
        m_scanned.push_back(&m_names.back());
        return &m_names.back();
    }
    return &*m_moreNames.emplace(pszName, nLength).first;
}

// Used when the track reads from a dictionary-form property.
unsigned CCBNodeTimelines::Track::propertyKeyframeCount() const { return m_pProperty->keyframeCount(); }

const CCBKeyframeData& CCBNodeTimelines::Track::propertyKeyframeAt(unsigned i) const {
    return m_pProperty->keyframeAt(i);
}

// The dictionary reference moves without retain; the other side's counts and pointers are reset so
// its clear does not release it too.
CCBNodeTimelines& CCBNodeTimelines::operator=(CCBNodeTimelines&& other) noexcept {
    if (this != &other) {
        clear();
        m_pStore = other.m_pStore;
        m_nFirstId = other.m_nFirstId;
        m_nIds = other.m_nIds;
        m_nFirstProp = other.m_nFirstProp;
        m_nProps = other.m_nProps;
        m_pDict = other.m_pDict;
        m_pAdding = other.m_pAdding;
        other.m_nIds = other.m_nProps = 0;
        other.m_pDict = nullptr;
        other.m_pAdding = nullptr;
    }
    return *this;
}

// Releases the dictionary form, if any, and empties both ranges.
void CCBNodeTimelines::clear() {
    // The ranges stay in the store, unused, until the document's lists go.
    m_nFirstId = m_nIds = 0;
    m_nFirstProp = m_nProps = 0;
    m_pAdding = nullptr;
    if (m_pDict) m_pDict->release();
    m_pDict = nullptr;
}

// Puts both ranges at the ends of their lists so this node can append; keyframes stay where they
// are until addKeyframeElsewhere moves them.
void CCBNodeTimelines::copyRangesToEnd() {
    m_pAdding = nullptr;  // its copy is elsewhere
    m_nFirstId = copyToEnd(m_pStore->seqIds, m_nFirstId, m_nIds);
    m_nFirstProp = copyToEnd(m_pStore->props, m_nFirstProp, m_nProps);
}

// The dictionary form only needs an empty dictionary under each timeline id; without a store
// nothing is recorded.
void CCBNodeTimelines::beginTimeline(int nSeqId) {
    if (m_pDict) {
        if (!m_pDict->objectForKey(nSeqId)) m_pDict->setObject(CCDictionary::create(), nSeqId);
        return;
    }
    if (!m_pStore) return;
    toEnd();
    m_pStore->seqIds.push_back(nSeqId);
    ++m_nIds;
}

const std::string* CCBNodeTimelines::addProperty(const std::string& name, int type) {
    // The dictionary form takes properties as objects only: these are dropped.
    if (m_pDict || !m_pStore) return nullptr;
    // A property with no timeline begun falls in timeline 0.
    if (m_nIds == 0) beginTimeline(0);
    toEnd();
    CCBTimelineStore& store = *m_pStore;
    const int nSeqId = store.seqIds[m_nFirstId + m_nIds - 1];
    const std::string* interned = store.intern(name);
    // Interned names compare by address. An earlier property with this name in the same timeline
    // is marked replaced, so dictionary() and tracksOf see only the newest.
    for (unsigned i = 0; i < m_nProps; ++i) {
        CCBTimelineStore::Property& p = store.props[m_nFirstProp + i];
        if (!p.replaced && p.seqId == nSeqId && p.name == interned) {
            p.replaced = true;
            break;
        }
    }
    CCBTimelineStore::Property& p = store.props.emplace_back();
    p.seqId = nSeqId;
    p.type = type;
    p.name = interned;
    // The keyframes appended next start here; m_pAdding points at this property while it takes
    // them.
    p.firstKeyframe = unsigned(store.keyframes.size());
    ++m_nProps;
    m_pAdding = &p;
    return interned;
}

CCBKeyframeData& CCBNodeTimelines::addKeyframeElsewhere() {
    if (m_pDict || !m_pStore || m_nProps == 0) return droppedKeyframe();
    CCBTimelineStore& store = *m_pStore;
    CCBTimelineStore::Property& p = store.props[m_nFirstProp + m_nProps - 1];
    // The property's keyframes move to the list's end if something else was appended after them:
    // four at 8 and 9 in a list of ten are copied to 10 and 11, and the new one lands at 12.
    p.firstKeyframe = copyToEnd(store.keyframes, p.firstKeyframe, p.keyframeCount);
    ++p.keyframeCount;
    m_pAdding = &p;
    return store.keyframes.emplace_back();
}

void CCBNodeTimelines::dropLastKeyframe() {
    if (m_pDict || !m_pStore || m_nProps == 0) return;
    CCBTimelineStore& store = *m_pStore;
    CCBTimelineStore::Property& p = store.props[m_nFirstProp + m_nProps - 1];
    // Only a keyframe that ends the whole list can be dropped; otherwise nothing changes.
    if (p.keyframeCount == 0 || p.firstKeyframe + p.keyframeCount != store.keyframes.size()) return;
    --p.keyframeCount;
    store.keyframes.pop_back();
}

void CCBNodeTimelines::setDictionary(CCDictionary* pDict) {
    // Retained before clear, so passing the dictionary already held does not free it between
    // release and assignment.
    if (pDict) pDict->retain();
    clear();
    m_pDict = pDict;
}

CCDictionary* CCBNodeTimelines::dictionary() {
    // Built once: an existing dictionary is returned, and a node with no timelines gives null.
    if (m_pDict || m_nIds == 0) return m_pDict;
    const CCBTimelineStore& store = *m_pStore;
    CCDictionary* dict = new CCDictionary();
    for (unsigned i = 0; i < m_nIds; ++i) {
        const int nSeqId = store.seqIds[m_nFirstId + i];
        // A timeline id begun twice reuses its dictionary; a property of the same name then
        // overwrites the earlier entry.
        CCDictionary* props = ccbCast<CCDictionary>(dict->objectForKey(nSeqId));
        if (!props) {
            props = CCDictionary::create();
            dict->setObject(props, nSeqId);
        }
        for (unsigned j = 0; j < m_nProps; ++j) {
            const CCBTimelineStore::Property& p = store.props[m_nFirstProp + j];
            if (p.replaced || p.seqId != nSeqId) continue;
            CCBSequenceProperty* prop = new CCBSequenceProperty();
            prop->setName(p.name->c_str());
            prop->setType(p.type);
            prop->reserveKeyframes(p.keyframeCount);
            for (unsigned k = 0; k < p.keyframeCount; ++k) prop->addKeyframe(store.keyframes[p.firstKeyframe + k]);
            props->setObject(prop, *p.name);
            // The dictionary now holds the property; this drops the reference from new.
            prop->release();
        }
    }
    // From here the node is in dictionary form: timelines are still begun, but new properties and
    // keyframes are dropped.
    clear();
    m_pDict = dict;
    return m_pDict;
}

// Appends to out without clearing it; replaced properties and other timelines are skipped.
void CCBNodeTimelines::tracksOf(int nSeqId, std::vector<Track>& out) const {
    Track track;
    if (!m_pDict) {
        for (unsigned i = 0; i < m_nProps; ++i) {
            const CCBTimelineStore::Property& p = m_pStore->props[m_nFirstProp + i];
            if (p.replaced || p.seqId != nSeqId) continue;
            track.m_pName = p.name;
            track.m_pStore = m_pStore;
            track.m_nFirstKeyframe = p.firstKeyframe;
            track.m_nKeyframes = p.keyframeCount;
            out.push_back(track);
        }
        return;
    }
    CCDictionary* props = ccbCast<CCDictionary>(m_pDict->objectForKey(nSeqId));
    CCDictElement* el = nullptr;
    CCDICT_FOREACH(props, el) {
        // Entries that are not sequence properties are skipped.
        if (CCBSequenceProperty* prop = ccbCast<CCBSequenceProperty>(el->getObject())) {
            track.m_pName = &prop->getNameString();
            track.m_pProperty = prop;
            out.push_back(track);
        }
    }
}

}  // namespace extension
}  // namespace e2d

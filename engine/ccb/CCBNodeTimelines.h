// The timelines of one animated node: for each timeline id the node's animated
// properties with their keyframes. The reader fills them in document order without
// dictionaries or property objects, into lists that the whole document shares (a
// node's timelines are ranges of them, so a node costs no allocation of its own); the
// dictionary form (timeline id to a dictionary of property name to
// CCBSequenceProperty) is made when someone asks for it, or given, and is then the
// one kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/CCDictionary.h"
#include "ccb/CCBKeyframe.h"

namespace e2d {
namespace extension {

class CCBSequenceProperty;

// A list that grows by blocks of room for entries: growing moves nothing, and an
// entry stays where it is for the list's life. An entry is made when it is added (a
// new T) and unmade when it is taken back or the list goes.
template <class T>
class CCBBlockList {
public:
    static const size_t kBlock = 256;
    CCBBlockList() = default;
    CCBBlockList(const CCBBlockList&) = delete;
    CCBBlockList& operator=(const CCBBlockList&) = delete;
    ~CCBBlockList() {
        size_t nLeft = m_nSize;  // the entries made fill the first blocks
        for (T* block : m_blocks) {
            const size_t n = nLeft < kBlock ? nLeft : kBlock;
            for (size_t i = 0; i < n; ++i) block[i].~T();
            nLeft -= n;
            ::operator delete(block);
        }
    }
    size_t size() const { return m_nSize; }
    T& operator[](size_t i) { return m_blocks[i / kBlock][i % kBlock]; }
    const T& operator[](size_t i) const { return m_blocks[i / kBlock][i % kBlock]; }
    T& back() { return (*this)[m_nSize - 1]; }
    // The next entry, a new T: in the last block unless all are full (or entries were
    // taken back past its start).
    T& emplace_back() {
        T* pRoom;
        if (m_nSize == m_nCapacity) {
            addBlock();
            pRoom = m_pLast;
        } else if (m_nSize + kBlock < m_nCapacity) {
            pRoom = m_blocks[m_nSize / kBlock] + m_nSize % kBlock;
        } else {
            pRoom = m_pLast + m_nSize % kBlock;
        }
        T* pNew = new (pRoom) T();
        ++m_nSize;
        return *pNew;
    }
    void push_back(const T& value) { emplace_back() = value; }
    // The last entry is forgotten.
    void pop_back() { (*this)[--m_nSize].~T(); }

private:
    void addBlock() {
        m_blocks.reserve(m_blocks.size() + 1);
        m_pLast = static_cast<T*>(::operator new(sizeof(T) * kBlock));
        m_blocks.push_back(m_pLast);
        m_nCapacity += kBlock;
    }

    std::vector<T*> m_blocks;  // room for kBlock entries each
    size_t m_nSize = 0;
    size_t m_nCapacity = 0;  // entries the blocks have room for
    T* m_pLast = nullptr;    // the last block, where entries are added
};

// The lists a document's node timelines are ranges of. Ranges only grow at the end:
// a node is filled completely before the next one.
class CCBTimelineStore {
public:
    struct Property {
        int seqId = 0;
        int type = 0;
        const std::string* name = nullptr;  // interned
        unsigned firstKeyframe = 0;
        unsigned keyframeCount = 0;
        bool replaced = false;  // a later property of the same timeline and name took its place
    };
    // The store's one copy of a property name: equal names give the same string, which
    // lives as long as the store. A document names a few properties, looked at one by
    // one; past kScanned names the others are hashed.
    const std::string* intern(const char* pszName, size_t nLength) {
        for (const std::string* name : m_scanned) {
            if (name->size() == nLength && sameBytes(name->data(), pszName, nLength)) return name;
        }
        return internElsewhere(pszName, nLength);
    }
    const std::string* intern(const std::string& name) { return intern(name.data(), name.size()); }

    std::vector<int> seqIds;
    CCBBlockList<Property> props;
    CCBBlockList<CCBKeyframeData> keyframes;

private:
    static const size_t kScanned = 16;
    // Names are short: compared in place, eight bytes at a time, without a call.
    static bool sameBytes(const char* a, const char* b, size_t n) {
        for (; n >= 8; a += 8, b += 8, n -= 8) {
            std::uint64_t x, y;
            std::memcpy(&x, a, 8);
            std::memcpy(&y, b, 8);
            if (x != y) return false;
        }
        for (size_t i = 0; i < n; ++i) {
            if (a[i] != b[i]) return false;
        }
        return true;
    }
    const std::string* internElsewhere(const char* pszName, size_t nLength);

    std::deque<std::string> m_names;              // the first kScanned names
    std::vector<const std::string*> m_scanned;    // and where they are
    std::unordered_set<std::string> m_moreNames;  // the others (their strings stay where they are)
};

class CCBNodeTimelines {
public:
    // One animated property of one timeline, either form.
    class Track {
    public:
        const std::string& name() const { return *m_pName; }
        unsigned keyframeCount() const { return m_pProperty ? propertyKeyframeCount() : m_nKeyframes; }
        const CCBKeyframeData& keyframeAt(unsigned i) const {
            return m_pProperty ? propertyKeyframeAt(i) : m_pStore->keyframes[m_nFirstKeyframe + i];
        }

    private:
        friend class CCBNodeTimelines;
        // The dictionary form's.
        unsigned propertyKeyframeCount() const;
        const CCBKeyframeData& propertyKeyframeAt(unsigned i) const;
        const std::string* m_pName = nullptr;
        const CCBTimelineStore* m_pStore = nullptr;  // the list form: its keyframes from
        unsigned m_nFirstKeyframe = 0;               // m_nFirstKeyframe on
        unsigned m_nKeyframes = 0;
        CCBSequenceProperty* m_pProperty = nullptr;  // the dictionary form
    };

    // Filled into the store (which outlives the timelines); without one only the
    // dictionary form can be given.
    explicit CCBNodeTimelines(CCBTimelineStore* pStore = nullptr) : m_pStore(pStore) {}
    CCBNodeTimelines(CCBNodeTimelines&& other) noexcept
        : m_pStore(other.m_pStore),
          m_nFirstId(other.m_nFirstId),
          m_nIds(other.m_nIds),
          m_nFirstProp(other.m_nFirstProp),
          m_nProps(other.m_nProps),
          m_pDict(other.m_pDict),
          m_pAdding(other.m_pAdding) {
        other.m_nIds = other.m_nProps = 0;
        other.m_pDict = nullptr;
        other.m_pAdding = nullptr;
    }
    CCBNodeTimelines& operator=(CCBNodeTimelines&& other) noexcept;
    CCBNodeTimelines(const CCBNodeTimelines&) = delete;
    CCBNodeTimelines& operator=(const CCBNodeTimelines&) = delete;
    // The ranges stay in the store, unused, until the document's lists go.
    ~CCBNodeTimelines() {
        if (m_pDict) m_pDict->release();
    }

    // Starts a timeline; the properties added next belong to it.
    void beginTimeline(int nSeqId);
    // Adds a property to the timeline begun last, in place of one of the same name,
    // which a dictionary would replace too; its keyframes are added next.
    // (Only the list form is filled so: after setDictionary the property is dropped.)
    // The store's copy of the name (CCBTimelineStore::intern); null when dropped.
    const std::string* addProperty(const std::string& name, int type);
    // A new keyframe at the end of the property added last, and taking it back (a
    // keyframe that could not be read).
    CCBKeyframeData& addKeyframe() {
        // The reader's case: the property added last ends the store's keyframes.
        if (m_pAdding && m_pAdding->firstKeyframe + m_pAdding->keyframeCount == m_pStore->keyframes.size()) {
            ++m_pAdding->keyframeCount;
            return m_pStore->keyframes.emplace_back();
        }
        return addKeyframeElsewhere();
    }
    void dropLastKeyframe();
    bool empty() const { return !m_pDict && m_nIds == 0; }
    // Replaces the timelines by the dictionary (retained).
    void setDictionary(CCDictionary* pDict);
    // The dictionary form, made on the first call.
    CCDictionary* dictionary();
    // Appends the properties of the timeline, in order, to out.
    void tracksOf(int nSeqId, std::vector<Track>& out) const;

private:
    // addKeyframe when the property's keyframes are not at the end (or none are kept).
    CCBKeyframeData& addKeyframeElsewhere();
    void clear();
    // The node's ranges at the end of the store's lists (they are there while it is
    // filled; a node filled again after another one moves them there first).
    void toEnd() {
        // A node's first timeline: its ranges start at the ends.
        if (m_nIds == 0 && m_nProps == 0) {
            m_nFirstId = unsigned(m_pStore->seqIds.size());
            m_nFirstProp = unsigned(m_pStore->props.size());
            return;
        }
        if (m_nFirstId + m_nIds != m_pStore->seqIds.size() || m_nFirstProp + m_nProps != m_pStore->props.size())
            copyRangesToEnd();
    }
    void copyRangesToEnd();

    CCBTimelineStore* m_pStore = nullptr;
    unsigned m_nFirstId = 0, m_nIds = 0;
    unsigned m_nFirstProp = 0, m_nProps = 0;
    CCDictionary* m_pDict = nullptr;  // retained; once made, the timelines
    // The property added last while it is the last of the node's range in the store
    // (the list form only): where addKeyframe adds. Null when not known so.
    CCBTimelineStore::Property* m_pAdding = nullptr;
};

}  // namespace extension
}  // namespace e2d

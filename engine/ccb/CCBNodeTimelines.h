// The timelines of one animated node: for each timeline id the node's animated
// properties (CCBSequenceProperty). The reader fills them in document order without
// dictionaries; the dictionary form (timeline id to a dictionary of property name to
// property) is made when someone asks for it, or given, and is then the one kept.
#pragma once

#include <utility>
#include <vector>

#include "base/CCDictionary.h"

namespace e2d {
namespace extension {

class CCBSequenceProperty;

class CCBNodeTimelines {
public:
    CCBNodeTimelines() = default;
    CCBNodeTimelines(CCBNodeTimelines&& other) noexcept { *this = std::move(other); }
    CCBNodeTimelines& operator=(CCBNodeTimelines&& other) noexcept;
    CCBNodeTimelines(const CCBNodeTimelines&) = delete;
    CCBNodeTimelines& operator=(const CCBNodeTimelines&) = delete;
    ~CCBNodeTimelines() { clear(); }

    // Starts a timeline; the properties added next belong to it.
    void beginTimeline(int nSeqId);
    // Adds a property (retained) to the timeline begun last, in place of one of the
    // same name, which a dictionary would replace too.
    void addProperty(CCBSequenceProperty* pProp);
    bool empty() const { return !m_pDict && m_ids.empty(); }
    // Replaces the timelines by the dictionary (retained).
    void setDictionary(CCDictionary* pDict);
    // The dictionary form, made on the first call.
    CCDictionary* dictionary();
    // Appends the properties of the timeline, in order, to out.
    void propertiesOf(int nSeqId, std::vector<CCBSequenceProperty*>& out) const;

private:
    void clear();

    std::vector<int> m_ids;
    std::vector<std::pair<int, CCBSequenceProperty*>> m_props;  // retained
    CCDictionary* m_pDict = nullptr;                            // retained; once made, the timelines
};

}  // namespace extension
}  // namespace e2d

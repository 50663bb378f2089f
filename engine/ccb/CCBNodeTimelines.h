// The timelines of one animated node: for each timeline id the node's animated
// properties with their keyframes. The reader fills them in document order without
// dictionaries or property objects; the dictionary form (timeline id to a dictionary
// of property name to CCBSequenceProperty) is made when someone asks for it, or
// given, and is then the one kept.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/CCDictionary.h"
#include "ccb/CCBKeyframe.h"

namespace e2d {
namespace extension {

class CCBSequenceProperty;

class CCBNodeTimelines {
public:
    // One animated property of one timeline, either form.
    class Track {
    public:
        const std::string& name() const { return *m_pName; }
        unsigned keyframeCount() const;
        const CCBKeyframeData& keyframeAt(unsigned i) const;

    private:
        friend class CCBNodeTimelines;
        const std::string* m_pName = nullptr;
        const std::vector<CCBKeyframeData>* m_pKeyframes = nullptr;  // the list form
        CCBSequenceProperty* m_pProperty = nullptr;                  // the dictionary form
    };

    CCBNodeTimelines() = default;
    CCBNodeTimelines(CCBNodeTimelines&& other) noexcept { *this = std::move(other); }
    CCBNodeTimelines& operator=(CCBNodeTimelines&& other) noexcept;
    CCBNodeTimelines(const CCBNodeTimelines&) = delete;
    CCBNodeTimelines& operator=(const CCBNodeTimelines&) = delete;
    ~CCBNodeTimelines() { clear(); }

    // Starts a timeline; the properties added next belong to it.
    void beginTimeline(int nSeqId);
    // Adds a property to the timeline begun last, in place of one of the same name,
    // which a dictionary would replace too; its keyframes go into the list returned.
    // (Only the list form is filled so: after setDictionary the property is dropped.)
    std::vector<CCBKeyframeData>& addProperty(const std::string& name, int type);
    // Makes room for n more properties (a count read from a document, so bounded).
    void reserveProperties(unsigned n);
    bool empty() const { return !m_pDict && m_ids.empty(); }
    // Replaces the timelines by the dictionary (retained).
    void setDictionary(CCDictionary* pDict);
    // The dictionary form, made on the first call.
    CCDictionary* dictionary();
    // Appends the properties of the timeline, in order, to out.
    void tracksOf(int nSeqId, std::vector<Track>& out) const;

private:
    struct Property {
        int seqId;
        std::string name;
        int type;
        std::vector<CCBKeyframeData> keyframes;
    };
    void clear();

    std::vector<int> m_ids;
    std::vector<Property> m_props;
    CCDictionary* m_pDict = nullptr;  // retained; once made, the timelines
};

}  // namespace extension
}  // namespace e2d

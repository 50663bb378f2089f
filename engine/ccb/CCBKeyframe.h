// One keyframe of a scene-file timeline: the value a property takes at a time and
// the easing of the segment that starts there.
#pragma once

#include "base/CCObject.h"
#include "ccb/CCBAnimatedValue.h"

namespace e2d {
namespace extension {

// What a keyframe holds, as timelines keep it before anyone asks for keyframe objects.
struct CCBKeyframeData {
    CCBAnimatedValue value;
    float time = 0;
    int easingType = 0;
    float easingOpt = 0;
};

class CCBKeyframe : public CCObject {
public:
    CCBKeyframe() = default;
    explicit CCBKeyframe(const CCBKeyframeData& data) : m_data(data) {}
    ~CCBKeyframe() override;

    // The value as an engine object (made on first request from what the reader kept).
    CCObject* getValue() const { return m_data.value.object(); }
    // Retains the new value, releases the old.
    void setValue(CCObject* pValue) { m_data.value.setObject(pValue); }
    // The value as the reader and the animation manager keep it.
    const CCBAnimatedValue& value() const { return m_data.value; }
    CCBAnimatedValue& value() { return m_data.value; }
    float getTime() const { return m_data.time; }
    void setTime(float fTime) { m_data.time = fTime; }
    int getEasingType() const { return m_data.easingType; }
    void setEasingType(int nType) { m_data.easingType = nType; }
    float getEasingOpt() const { return m_data.easingOpt; }
    void setEasingOpt(float fOpt) { m_data.easingOpt = fOpt; }
    const CCBKeyframeData& data() const { return m_data; }

private:
    CCBKeyframeData m_data;
};

}  // namespace extension
}  // namespace e2d

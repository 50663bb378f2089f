// One keyframe of a scene-file timeline: the value a property takes at a time and
// the easing of the segment that starts there.
#pragma once

#include "base/CCObject.h"
#include "ccb/CCBAnimatedValue.h"

namespace e2d {
namespace extension {

class CCBKeyframe : public CCObject {
public:
    CCBKeyframe() = default;
    ~CCBKeyframe() override;

    // The value as an engine object (made on first request from what the reader kept).
    CCObject* getValue() const { return m_value.object(); }
    // Retains the new value, releases the old.
    void setValue(CCObject* pValue) { m_value.setObject(pValue); }
    // The value as the reader and the animation manager keep it.
    const CCBAnimatedValue& value() const { return m_value; }
    CCBAnimatedValue& value() { return m_value; }
    float getTime() const { return m_fTime; }
    void setTime(float fTime) { m_fTime = fTime; }
    int getEasingType() const { return m_nEasingType; }
    void setEasingType(int nType) { m_nEasingType = nType; }
    float getEasingOpt() const { return m_fEasingOpt; }
    void setEasingOpt(float fOpt) { m_fEasingOpt = fOpt; }

private:
    CCBAnimatedValue m_value;
    float m_fTime = 0;
    int m_nEasingType = 0;
    float m_fEasingOpt = 0;
};

}  // namespace extension
}  // namespace e2d

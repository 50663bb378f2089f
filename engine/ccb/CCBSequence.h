// Scene-file timelines: CCBSequenceProperty is the keyframe list of one animated
// property (or of a timeline's callback or sound channel), CCBSequence one timeline.
#pragma once

#include <string>
#include <vector>

#include "base/CCArray.h"
#include "base/CCObject.h"
#include "ccb/CCBKeyframe.h"

namespace e2d {
namespace extension {

class CCBSequenceProperty : public CCObject {
public:
    CCBSequenceProperty();
    ~CCBSequenceProperty() override;
    virtual bool init();

    const char* getName() const { return m_strName.c_str(); }
    const std::string& getNameString() const { return m_strName; }
    void setName(const char* pszName) { m_strName = pszName ? pszName : ""; }
    int getType() const { return mType; }
    void setType(int nType) { mType = nType; }
    // The CCBKeyframes in document order. Keyframes kept by addKeyframe become
    // objects here, on the first call; from then on the array is the list.
    CCArray* getKeyframes() const;
    // Appends a keyframe without making its object.
    void addKeyframe(const CCBKeyframeData& keyframe);
    // Room for that many keyframes kept by addKeyframe.
    void reserveKeyframes(unsigned n) {
        if (!mKeyframes) m_keyframeData.reserve(n);
    }
    unsigned keyframeCount() const;
    const CCBKeyframeData& keyframeAt(unsigned i) const;

private:
    std::string m_strName;
    int mType = 0;
    mutable std::vector<CCBKeyframeData> m_keyframeData;  // until getKeyframes
    mutable CCArray* mKeyframes = nullptr;
};

class CCBSequence : public CCObject {
public:
    CCBSequence() = default;
    ~CCBSequence() override;

    float getDuration() const { return mDuration; }
    void setDuration(float fDuration) { mDuration = fDuration; }
    const char* getName() const { return m_strName.c_str(); }
    void setName(const char* pszName) { m_strName = pszName ? pszName : ""; }
    int getSequenceId() const { return mSequenceId; }
    void setSequenceId(int nId) { mSequenceId = nId; }
    // The timeline run when this one ends; -1 for none.
    int getChainedSequenceId() const { return mChainedSequenceId; }
    void setChainedSequenceId(int nId) { mChainedSequenceId = nId; }
    CCBSequenceProperty* getCallbackChannel() const { return mCallbackChannel; }
    void setCallbackChannel(CCBSequenceProperty* pChannel);
    CCBSequenceProperty* getSoundChannel() const { return mSoundChannel; }
    void setSoundChannel(CCBSequenceProperty* pChannel);

private:
    float mDuration = 0;
    std::string m_strName;
    int mSequenceId = 0;
    int mChainedSequenceId = 0;
    CCBSequenceProperty* mCallbackChannel = nullptr;
    CCBSequenceProperty* mSoundChannel = nullptr;
};

}  // namespace extension
}  // namespace e2d

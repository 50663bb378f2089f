// The actions a scene-file timeline is built from besides the engine's own: a sprite
// frame switch, a sound keyframe, rotations that keep the whole turn between two
// keyframes, and the instant ease that shows a segment's end value from its start.
#pragma once

#include <string>

#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"

namespace e2d {
class CCSpriteFrame;
namespace extension {

// Makes its target, a sprite, show the frame; on any other node it logs and does nothing.
class CCBSetSpriteFrame : public CCActionInstant {
public:
    ~CCBSetSpriteFrame() override;
    // Autoreleased; null for a null frame.
    static CCBSetSpriteFrame* create(CCSpriteFrame* pSpriteFrame);
    // Retains the frame; false for a null one.
    bool initWithSpriteFrame(CCSpriteFrame* pSpriteFrame);
    CCSpriteFrame* getSpriteFrame() const { return m_pSpriteFrame; }

    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

private:
    CCSpriteFrame* m_pSpriteFrame = nullptr;  // retained
};

// Plays a sound file once through the audio facade. Pitch, pan and gain are kept
// with the keyframe; the facade plays at its own pitch, pan and gain.
class CCBSoundEffect : public CCActionInstant {
public:
    // Autoreleased; null for a null or empty file name.
    static CCBSoundEffect* create(const char* pszFile, float fPitch, float fPan, float fGain);
    bool initWithSoundFile(const char* pszFile, float fPitch, float fPan, float fGain);

    const std::string& getSoundFile() const { return m_strSoundFile; }
    float getPitch() const { return m_fPitch; }
    float getPan() const { return m_fPan; }
    float getGain() const { return m_fGain; }

    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

private:
    std::string m_strSoundFile;
    float m_fPitch = 1;
    float m_fPan = 0;
    float m_fGain = 1;
};

// The shared body of the timeline rotations: from the target's present angle to the
// destination over the whole difference, never wrapped to the shorter way round
// (350 to 10 turns back through 340 degrees).
class CCBRotateToBase : public CCActionInterval {
public:
    bool initWithDuration(float fDuration, float fAngle);
    float getDestinationAngle() const { return m_fDstAngle; }

    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;

protected:
    virtual float angleOf(CCNode* pNode) = 0;
    virtual void setAngleOf(CCNode* pNode, float fAngle) = 0;
    // The copy of a subclass T: the same duration and destination.
    template <class T>
    CCObject* copyAs(CCZone* pZone);

    float m_fStartAngle = 0;
    float m_fDstAngle = 0;
    float m_fDiffAngle = 0;
};

// The node's rotation (both axes).
class CCBRotateTo : public CCBRotateToBase {
public:
    // Autoreleased.
    static CCBRotateTo* create(float fDuration, float fAngle);
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    float angleOf(CCNode* pNode) override;
    void setAngleOf(CCNode* pNode, float fAngle) override;
};

// The node's rotation about the x axis.
class CCBRotateXTo : public CCBRotateToBase {
public:
    // Autoreleased.
    static CCBRotateXTo* create(float fDuration, float fAngle);
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    float angleOf(CCNode* pNode) override;
    void setAngleOf(CCNode* pNode, float fAngle) override;
};

// The node's rotation about the y axis.
class CCBRotateYTo : public CCBRotateToBase {
public:
    // Autoreleased.
    static CCBRotateYTo* create(float fDuration, float fAngle);
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    float angleOf(CCNode* pNode) override;
    void setAngleOf(CCNode* pNode, float fAngle) override;
};

// Updates the inner action with 0 before the segment starts and with 1 from its
// first frame on, so the segment's end state holds for the whole segment.
class CCBEaseInstant : public CCActionEase {
public:
    // Autoreleased; null (reported) for a null action.
    static CCBEaseInstant* create(CCActionInterval* pAction);
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

}  // namespace extension
}  // namespace e2d

// CCAnimationFrame and CCAnimation: a sequence of sprite frames, each shown for a
// number of delay units, with the seconds per unit, a loop count and whether the
// sprite's previous frame comes back at the end.
#pragma once

#include "base/CCGeometry.h"
#include "base/CCObject.h"

namespace e2d {

class CCArray;
class CCDictionary;
class CCSpriteFrame;
class CCTexture2D;

class CCAnimationFrame : public CCObject {
public:
    CCAnimationFrame();
    // Releases the sprite frame and user info.
    ~CCAnimationFrame() override;

    // Sets the three fields through their setters; true.
    virtual bool initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits, CCDictionary* userInfo);
    // +1 copy holding copies of the sprite frame and user info.
    CCObject* copyWithZone(CCZone* pZone) override;

    virtual CCSpriteFrame* getSpriteFrame() { return m_pSpriteFrame; }
    // Retains the new frame, releases the old one.
    virtual void setSpriteFrame(CCSpriteFrame* pSpriteFrame);
    virtual float getDelayUnits() { return m_fDelayUnits; }
    virtual void setDelayUnits(float fDelayUnits) { m_fDelayUnits = fDelayUnits; }
    virtual CCDictionary* getUserInfo() { return m_pUserInfo; }
    // Retains the new dictionary, releases the old one.
    virtual void setUserInfo(CCDictionary* pUserInfo);

protected:
    CCSpriteFrame* m_pSpriteFrame;  // retained
    float m_fDelayUnits;
    CCDictionary* m_pUserInfo;  // retained, may be null
};

class CCAnimation : public CCObject {
public:
    CCAnimation();
    // Releases the frames.
    ~CCAnimation() override;

    // Autoreleased: empty, loops 1.
    static CCAnimation* create();
    static CCAnimation* createWithSpriteFrames(CCArray* arrayOfSpriteFrameNames, float delay = 0.0f);
    static CCAnimation* create(CCArray* arrayOfAnimationFrames, float delayPerUnit, unsigned int loops);

    // One delay unit per sprite frame; a null array gives an empty animation.
    bool initWithSpriteFrames(CCArray* pFrames, float delay = 0.0f);
    // Deep copies of the animation frames.
    bool initWithAnimationFrames(CCArray* arrayOfAnimationFrames, float delayPerUnit, unsigned int loops);

    void addSpriteFrame(CCSpriteFrame* pFrame);
    // The whole texture of a file; "fail gettexture %s" through the log hook without one.
    void addSpriteFrameWithFileName(const char* pszFileName);
    // Rect in points.
    void addSpriteFrameWithTexture(CCTexture2D* pobTexture, const CCRect& rect);

    // +1 copy over copies of the frames.
    CCObject* copyWithZone(CCZone* pZone) override;

    virtual float getTotalDelayUnits() { return m_fTotalDelayUnits; }
    virtual float getDelayPerUnit() { return m_fDelayPerUnit; }
    virtual void setDelayPerUnit(float fDelayPerUnit) { m_fDelayPerUnit = fDelayPerUnit; }
    // Seconds: total delay units times seconds per unit.
    virtual float getDuration() { return m_fTotalDelayUnits * m_fDelayPerUnit; }
    virtual CCArray* getFrames() { return m_pFrames; }
    // Retains the new array, releases the old one; the total is not recomputed. The
    // animation keeps the array itself (a copy when another keeper marked it first):
    // scripts may go on changing it, with animation frames only.
    virtual void setFrames(CCArray* pFrames);
    virtual bool getRestoreOriginalFrame() { return m_bRestoreOriginalFrame; }
    virtual void setRestoreOriginalFrame(bool bRestore) { m_bRestoreOriginalFrame = bRestore; }
    virtual unsigned int getLoops() { return m_uLoops; }
    virtual void setLoops(unsigned int uLoops) { m_uLoops = uLoops; }

protected:
    float m_fTotalDelayUnits;
    float m_fDelayPerUnit;
    CCArray* m_pFrames;  // retained
    bool m_bRestoreOriginalFrame;
    unsigned int m_uLoops;
};

}  // namespace e2d

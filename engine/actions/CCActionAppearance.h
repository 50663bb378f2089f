// Interval actions on how a node looks: blinking, and the opacity and colour of
// nodes that have them (CCRGBAProtocol; on other nodes these do nothing).
#pragma once

#include "actions/CCActionInterval.h"
#include "base/ccTypes.h"
#include "gl/CCGL.h"

namespace e2d {

// Shows and hides the node `times` times; restores its visibility when stopped.
class CCBlink : public CCActionInterval {
public:
    CCBlink() : m_nTimes(0), m_bOriginalState(false) {}
    // Autoreleased.
    static CCBlink* create(float duration, unsigned int uBlinks);
    bool initWithDuration(float duration, unsigned int uBlinks);

    void startWithTarget(CCNode* pTarget) override;
    void stop() override;
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    unsigned int m_nTimes;
    bool m_bOriginalState;  // visibility at start
};

class CCFadeIn : public CCActionInterval {
public:
    // Autoreleased.
    static CCFadeIn* create(float d);
    void update(float time) override;
    // A CCFadeOut.
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

class CCFadeOut : public CCActionInterval {
public:
    // Autoreleased.
    static CCFadeOut* create(float d);
    void update(float time) override;
    // A CCFadeIn.
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

class CCFadeTo : public CCActionInterval {
public:
    CCFadeTo() : m_toOpacity(0), m_fromOpacity(0) {}
    // Autoreleased.
    static CCFadeTo* create(float duration, GLubyte opacity);
    bool initWithDuration(float duration, GLubyte opacity);

    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    GLubyte m_toOpacity;
    GLubyte m_fromOpacity;
};

class CCTintTo : public CCActionInterval {
public:
    // Autoreleased.
    static CCTintTo* create(float duration, GLubyte red, GLubyte green, GLubyte blue);
    bool initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue);

    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    ccColor3B m_to{0, 0, 0};
    ccColor3B m_from{0, 0, 0};
};

// Changes the colour by signed amounts; each channel stays within 0..255.
class CCTintBy : public CCActionInterval {
public:
    // Autoreleased.
    static CCTintBy* create(float duration, GLshort deltaRed, GLshort deltaGreen, GLshort deltaBlue);
    bool initWithDuration(float duration, GLshort deltaRed, GLshort deltaGreen, GLshort deltaBlue);

    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;
    // By the negated amounts.
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    GLshort m_deltaR = 0;
    GLshort m_deltaG = 0;
    GLshort m_deltaB = 0;
    GLshort m_fromR = 0;
    GLshort m_fromG = 0;
    GLshort m_fromB = 0;
};

}  // namespace e2d

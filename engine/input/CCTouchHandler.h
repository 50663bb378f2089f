// Touch handlers: a registered touch delegate with its priority; the targeted kind
// also keeps the touches it claimed and whether it swallows them.
#pragma once

#include "base/CCObject.h"

namespace e2d {

class CCSet;
class CCTouchDelegate;

class CCTouchHandler : public CCObject {
public:
    CCTouchHandler();
    // Releases the delegate's object side.
    ~CCTouchHandler() override;

    // Retains the delegate through its object side, when it has one.
    virtual bool initWithDelegate(CCTouchDelegate* pDelegate, int nPriority);

    CCTouchDelegate* getDelegate() { return m_pDelegate; }
    int getPriority() const { return m_nPriority; }
    void setPriority(int nPriority) { m_nPriority = nPriority; }
    int getEnabledSelectors() const { return m_nEnabledSelectors; }
    void setEnalbedSelectors(int nValue) { m_nEnabledSelectors = nValue; }

protected:
    CCTouchDelegate* m_pDelegate;
    int m_nPriority;  // lower values are served first
    int m_nEnabledSelectors;
};

// A delegate that receives every touch left over, as a set.
class CCStandardTouchHandler : public CCTouchHandler {
public:
    // Autoreleased.
    static CCStandardTouchHandler* handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority);
};

// A delegate that is offered each touch alone and may claim and swallow it.
class CCTargetedTouchHandler : public CCTouchHandler {
public:
    CCTargetedTouchHandler();
    ~CCTargetedTouchHandler() override;

    // Autoreleased.
    static CCTargetedTouchHandler* handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallow);
    using CCTouchHandler::initWithDelegate;
    bool initWithDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallow);

    bool isSwallowsTouches() const { return m_bSwallowsTouches; }
    void setSwallowsTouches(bool bSwallowsTouches) { m_bSwallowsTouches = bSwallowsTouches; }
    // The touches claimed at began that have not ended yet.
    CCSet* getClaimedTouches() { return m_pClaimedTouches; }

private:
    bool m_bSwallowsTouches;
    CCSet* m_pClaimedTouches;  // owned
};

}  // namespace e2d

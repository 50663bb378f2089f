// CCKeypadDelegate: a receiver of the device's back and menu keys; CCKeypadHandler:
// its registration, keeping the delegate's object side alive.
#pragma once

#include "base/CCObject.h"

namespace e2d {

class CCKeypadDelegate {
public:
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
    virtual ~CCKeypadDelegate() {}
};

class CCKeypadHandler : public CCObject {
public:
    CCKeypadHandler();
    // Releases the delegate's object side.
    ~CCKeypadHandler() override;

    // Autoreleased.
    static CCKeypadHandler* handlerWithDelegate(CCKeypadDelegate* pDelegate);
    // Retains the delegate through its object side, when it has one.
    virtual bool initWithDelegate(CCKeypadDelegate* pDelegate);

    CCKeypadDelegate* getDelegate() { return m_pDelegate; }

private:
    CCKeypadDelegate* m_pDelegate;
};

}  // namespace e2d

// CCTouchDispatcher: offers each touch to the targeted handlers by priority (they
// may claim and swallow it), then the rest as one set to the standard handlers.
// Registrations made while a dispatch runs wait until it ends.
#pragma once

#include "base/CCObject.h"
#include "base/ccCArray.h"
#include "input/CCTouchDelegateProtocol.h"

namespace e2d {

class CCArray;
class CCTouchHandler;

// Dispatch index of each phase.
enum { CCTOUCHBEGAN = 0, CCTOUCHMOVED, CCTOUCHENDED, CCTOUCHCANCELLED, ccTouchMax };

struct ccTouchHandlerHelperData {
    int m_type;  // the phase code
};

class CCTouchDispatcher : public CCObject, public EGLTouchDelegate {
public:
    CCTouchDispatcher();
    ~CCTouchDispatcher() override;

    bool init();

    // While off, the four touch entry points do nothing.
    bool isDispatchEvents() const { return m_bDispatchEvents; }
    void setDispatchEvents(bool bDispatchEvents) { m_bDispatchEvents = bDispatchEvents; }

    // Registers a set-receiving delegate; a second registration is refused with a log line.
    void addStandardDelegate(CCTouchDelegate* pDelegate, int nPriority);
    // Registers a single-touch delegate; a second registration is refused with a log line.
    void addTargetedDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallowsTouches);
    // Null is ignored.
    void removeDelegate(CCTouchDelegate* pDelegate);
    void removeAllDelegates();
    // Changes the priority of the delegate's handler and re-sorts; unknown delegates are ignored.
    void setPriority(int nPriority, CCTouchDelegate* pDelegate);
    // The delegate's targeted handler, else its standard one, else null.
    CCTouchHandler* findHandler(CCTouchDelegate* pDelegate);

    // One phase of touches from the GL view.
    void touches(CCSet* pTouches, CCEvent* pEvent, unsigned int uIndex);
    void touchesBegan(CCSet* touches, CCEvent* pEvent) override;
    void touchesMoved(CCSet* touches, CCEvent* pEvent) override;
    void touchesEnded(CCSet* touches, CCEvent* pEvent) override;
    void touchesCancelled(CCSet* touches, CCEvent* pEvent) override;

private:
    // Inserts before the handlers of equal or greater priority; nothing when the
    // delegate already has a handler in the array.
    void forceAddHandler(CCTouchHandler* pHandler, CCArray* pArray);
    // The delegate's first standard handler, then its first targeted handler.
    void forceRemoveDelegate(CCTouchDelegate* pDelegate);
    void forceRemoveAllDelegates();
    void rearrangeHandlers(CCArray* pArray);
    // Registration common to both kinds; deferred while locked.
    void addHandler(CCTouchHandler* pHandler, CCArray* pArray);
    // The targeted handlers' part of one phase.
    void dispatchTargeted(CCSet* pTouches, CCEvent* pEvent, unsigned int uIndex, CCSet* pMutableTouches);
    // Registration changes requested during the dispatch that just ended.
    void applyDeferredChanges();

    CCArray* m_pTargetedHandlers;
    CCArray* m_pStandardHandlers;
    bool m_bLocked;
    bool m_bToAdd;
    bool m_bToRemove;
    CCArray* m_pHandlersToAdd;
    ccCArray* m_pHandlersToRemove;  // delegates, not retained
    bool m_bToQuit;
    bool m_bDispatchEvents;
    ccTouchHandlerHelperData m_sHandlerHelperData[ccTouchMax];
};

}  // namespace e2d

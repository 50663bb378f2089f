// CCEGLViewProtocol: raw platform touches to CCTouch objects in design points. One
// touch is tracked at a time: a single slot, and a table from platform id to slot.
#include "base/CCDictionary.h"
#include "base/CCSet.h"
#include "base/CCValue.h"
#include "input/CCTouch.h"
#include "input/CCTouchDelegateProtocol.h"
#include "platform/CCEGLViewProtocol.h"

namespace e2d {

namespace {

// The one tracked touch, its used bit, and platform id -> slot index. Never torn
// down at exit: releasing engine objects then would reach services already gone.
struct TouchSlots {
    CCTouch* touch = nullptr;
    unsigned int usedBits = 0;
    CCDictionary* ids = nullptr;

    CCDictionary* table() {
        if (!ids) ids = new CCDictionary();
        return ids;
    }
};

TouchSlots s_slots;

// The slot of a tracked id, or -1.
int SlotOf(int id) {
    CCInteger* slot = static_cast<CCInteger*>(s_slots.table()->objectForKey(id));
    return slot ? slot->getValue() : -1;
}

}  // namespace

void CCEGLViewProtocol::resetTouchSlots() {
    CC_SAFE_RELEASE_NULL(s_slots.touch);
    s_slots.usedBits = 0;
    s_slots.table()->removeAllObjects();
}

void CCEGLViewProtocol::handleTouchesBegin(int num, int ids[], float xs[], float ys[]) {
    CCSet set;
    for (int i = 0; i < num; ++i) {
        if (SlotOf(ids[i]) != -1) continue;
        if (s_slots.touch) continue;  // a second finger while the first is down
        s_slots.usedBits |= 1u;
        s_slots.touch = new CCTouch();
        CCPoint point = toDesignPoint(xs[i], ys[i]);
        s_slots.touch->setTouchInfo(0, point.x, point.y);
        CCInteger* slot = new CCInteger(0);
        s_slots.table()->setObject(slot, ids[i]);
        slot->release();
        set.addObject(s_slots.touch);
    }
    if (set.count() > 0 && m_pDelegate) m_pDelegate->touchesBegan(&set, nullptr);
}

void CCEGLViewProtocol::handleTouchesMove(int num, int ids[], float xs[], float ys[]) {
    CCSet set;
    for (int i = 0; i < num; ++i) {
        int slot = SlotOf(ids[i]);
        if (slot == -1) continue;
        if (!s_slots.touch) return;  // a tracked id without its touch: nothing is told
        CCPoint point = toDesignPoint(xs[i], ys[i]);
        s_slots.touch->setTouchInfo(slot, point.x, point.y);
        set.addObject(s_slots.touch);
    }
    if (set.count() > 0 && m_pDelegate) m_pDelegate->touchesMoved(&set, nullptr);
}

void CCEGLViewProtocol::handleTouchesEnd(int num, int ids[], float xs[], float ys[]) {
    handleTouchesOfEnd(kTouchEnded, num, ids, xs, ys);
}

void CCEGLViewProtocol::handleTouchesCancel(int num, int ids[], float xs[], float ys[]) {
    handleTouchesOfEnd(kTouchCancelled, num, ids, xs, ys);
}

void CCEGLViewProtocol::handleTouchesOfEnd(TouchPhase phase, int num, int ids[], float xs[], float ys[]) {
    CCSet set;
    for (int i = 0; i < num; ++i) {
        int slot = SlotOf(ids[i]);
        if (slot == -1) continue;
        if (!s_slots.touch) break;
        CCPoint point = toDesignPoint(xs[i], ys[i]);
        s_slots.touch->setTouchInfo(slot, point.x, point.y);
        set.addObject(s_slots.touch);  // the set keeps the touch alive past the slot
        CC_SAFE_RELEASE_NULL(s_slots.touch);
        s_slots.usedBits &= ~(1u << slot);
        s_slots.table()->removeObjectForKey(ids[i]);
    }
    if (!m_pDelegate) return;
    if (phase == kTouchEnded) {
        m_pDelegate->touchesEnded(&set, nullptr);
    } else {
        m_pDelegate->touchesCancelled(&set, nullptr);
    }
}

}  // namespace e2d

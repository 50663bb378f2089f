// The timers of one scheduler target in scheduling order, each retained. The first
// slot lives in the list itself, so the common one-timer target needs no allocation.
#pragma once

#include "director/CCScheduler.h"

namespace e2d {

struct CCTimerList {
    static const unsigned int kInline = 1;
    CCTimer** arr;
    unsigned int num;
    unsigned int max;
    CCTimer* inlineSlots[kInline];
};

// An empty list using its inline slot.
void ccTimerListInit(CCTimerList* pList);
// Retains and appends the timer; false (nothing changed) when memory runs out.
bool ccTimerListAppend(CCTimerList* pList, CCTimer* pTimer);
// Removes and releases one timer, keeping the order of the others.
void ccTimerListRemoveAt(CCTimerList* pList, unsigned int uIndex);
// Releases every timer, last first.
void ccTimerListRemoveAll(CCTimerList* pList);
bool ccTimerListContains(const CCTimerList* pList, const CCTimer* pTimer);
// Releases every timer and frees the storage; the list is empty again afterwards.
void ccTimerListFree(CCTimerList* pList);

}  // namespace e2d

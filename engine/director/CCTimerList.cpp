// Timer lists of the scheduler's targets.
#include "director/CCTimerList.h"

#include <cstdlib>
#include <cstring>

namespace e2d {

void ccTimerListInit(CCTimerList* pList) {
    pList->arr = pList->inlineSlots;
    pList->num = 0;
    pList->max = CCTimerList::kInline;
}

bool ccTimerListAppend(CCTimerList* pList, CCTimer* pTimer) {
    // Growth doubles the capacity: one inline slot, then 2, 4, 8 on the heap. If the allocation
    // fails, the old storage and count stay as they were.
    if (pList->num == pList->max) {
        unsigned int max = pList->max * 2;
        CCTimer** arr = static_cast<CCTimer**>(std::malloc(sizeof(CCTimer*) * max));
        if (!arr) return false;
        std::memcpy(arr, pList->arr, sizeof(CCTimer*) * pList->num);
        // The inline slot is part of the struct and must never be handed to free.
        if (pList->arr != pList->inlineSlots) std::free(pList->arr);
        pList->arr = arr;
        pList->max = max;
    }
    pTimer->retain();
    pList->arr[pList->num++] = pTimer;
    return true;
}

void ccTimerListRemoveAt(CCTimerList* pList, unsigned int uIndex) {
    CCTimer* pTimer = pList->arr[uIndex];
    --pList->num;
    // After the decrement, num - uIndex is the number of entries behind the removed one; with num
    // 4 and index 1, two entries move down.
    std::memmove(pList->arr + uIndex, pList->arr + uIndex + 1, sizeof(CCTimer*) * (pList->num - uIndex));
    // Released only once the list no longer holds the timer.
    pTimer->release();
}

void ccTimerListRemoveAll(CCTimerList* pList) {
    while (pList->num > 0) {
        --pList->num;
        pList->arr[pList->num]->release();
    }
}

bool ccTimerListContains(const CCTimerList* pList, const CCTimer* pTimer) {
    for (unsigned int i = 0; i < pList->num; ++i)
        if (pList->arr[i] == pTimer) return true;
    return false;
}

void ccTimerListFree(CCTimerList* pList) {
    ccTimerListRemoveAll(pList);
    if (pList->arr != pList->inlineSlots) std::free(pList->arr);
    // The list goes back to its inline slot, so it can be appended to again.
    ccTimerListInit(pList);
}

}  // namespace e2d

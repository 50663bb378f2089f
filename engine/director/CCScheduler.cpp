// CCScheduler: priority lists of update entries, per-target timer elements with their
// timers in one flat run of slots, and script entries, stepped once per frame.
// Entries are found by target address through uthash tables; the priority lists and
// the elements' insertion order are utlist doubly linked lists.
//
// Ordering rules:
// 1. A frame runs the per-frame updates, then the timers, then the script functions.
// 2. Updates: the negative list, the zero list, then the positive list; within a
//    list by priority, equal priorities in registration order.
// 3. Timers: the targets' elements in insertion order, each element's timers in
//    scheduling order. An element added during a pass, also for a target whose
//    timers were all removed earlier in the pass, goes at the end and is stepped
//    in the same pass.
// 4. Removing the stepped timer or any earlier one of its element leaves a hole,
//    so the next timer still runs in the same pass; a timer added to an element
//    that the walk has passed waits for the next pass.
// 5. Script functions run from the last scheduled to the first.
// 6. During a pass nothing the walks still need is freed: removed update entries
//    are only marked, removed timers leave holes, an element emptied by another
//    element's callback is queued, and the stepped element is removed after its step.
// 7. At the end of a pass, and in bulk removal, the queued elements go first in the
//    order they were emptied, then the marked update entries list by list (negative,
//    zero, positive); bulk removal then drops the script functions. Each removal
//    releases its target last, since the target's destructor may call back in.
#include "director/CCScheduler.h"

#include <uthash.h>
#include <utlist.h>

#include <new>
#include <vector>

#include "base/CCArray.h"
#include "director/CCDirector.h"
#include "director/CCSchedulerPool.h"
#include "script/CCScriptSupport.h"

namespace e2d {

// An update entry in one of the three priority lists.
struct _listEntry {
    _listEntry* prev;
    _listEntry* next;
    CCObject* target;  // retained while registered
    int priority;
    bool paused;
    bool markedForDeletion;
};

// Finds a target's update entry and the list holding it.
struct _hashUpdateEntry {
    _listEntry** list;
    _listEntry* entry;
    CCObject* target;
    UT_hash_handle hh;
};

// The timers of one target: their run of slots (holes included) in the scheduler's
// flat run. Runs lie in the order of the elements' list; the frame walks the slots,
// not the elements.
struct _hashSelectorEntry {
    _hashSelectorEntry* next;  // insertion order (utlist)
    _hashSelectorEntry* prev;
    CCObject* target;  // retained while the element exists
    unsigned int firstSlot;
    unsigned int slotCount;   // the run's length, holes included
    unsigned int timerCount;  // timers in the run
    bool paused;
    bool queuedForRemoval;  // on the scheduler's emptied-during-pass list
};

// One timer of a target, in the flat run the frame walks: what a step reads, one
// cache line. A removed timer is a hole (no target, no element) until the run is
// compacted outside the walk.
struct alignas(64) _timerSlot {
    CCObject* target;  // not retained: the element holds it
    SEL_SCHEDULE selector;
    CCTimerCountdown count;
    _hashSelectorEntry* element;
    bool paused;  // the element's flag, kept on each of its timers
};

// Finds a target's timer element. Kept apart from the element so that the frame's
// walk does not drag the hash handle through the cache.
struct _timerKey {
    CCObject* target;
    _hashSelectorEntry* element;
    _timerKey* nextEmptied;  // the scheduler's emptied-during-pass list
    UT_hash_handle hh;
};

namespace {

const unsigned int kScriptEntriesInitialCapacity = 20;

}  // namespace

struct SchedulerPools {
    // One pool per priority list: each list's walk reads its own entries only, side
    // by side, instead of every third entry of a shared run.
    CCSchedulerPool listEntries[3]{CCSchedulerPool(sizeof(_listEntry)), CCSchedulerPool(sizeof(_listEntry)),
                                   CCSchedulerPool(sizeof(_listEntry))};
    CCSchedulerPool updateEntries{sizeof(_hashUpdateEntry)};
    CCSchedulerPool timerElements{sizeof(_hashSelectorEntry)};
    CCSchedulerPool timerKeys{sizeof(_timerKey)};
    std::vector<_timerSlot> timerSlots;
    _timerSlot salvagedSlot;  // the stepped timer, when it was removed during its step
};

namespace {

const unsigned int kNoSlot = ~0u;

}  // namespace

CCScheduler::CCScheduler()
    : m_fTimeScale(1.0f),
      m_pUpdatesNegList(nullptr),
      m_pUpdates0List(nullptr),
      m_pUpdatesPosList(nullptr),
      m_pHashForUpdates(nullptr),
      m_pHashForTimers(nullptr),
      m_pTimerElements(nullptr),
      m_pCurrentTarget(nullptr),
      m_bCurrentTargetSalvaged(false),
      m_uWalkSlot(kNoSlot),
      m_uSlotHoles(0),
      m_bWalkingTimers(false),
      m_bStepping(false),
      m_bCurrentTimerSalvaged(false),
      m_bUpdateHashLocked(false),
      m_bUpdatesMarked(false),
      m_pScriptHandlerEntries(nullptr),
      m_pEmptiedDuringPass(nullptr),
      m_ppEmptiedTail(&m_pEmptiedDuringPass),
      m_pPools(new SchedulerPools()) {}

CCScheduler::~CCScheduler() {
    m_bUpdateHashLocked = false;
    m_pCurrentTarget = nullptr;
    unscheduleAll();
    CC_SAFE_RELEASE_NULL(m_pScriptHandlerEntries);
    delete m_pPools;
}

// {=== Timers

void CCScheduler::scheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget, float fInterval, bool bPaused) {
    scheduleSelector(pfnSelector, pTarget, fInterval, kCCRepeatForever, 0.0f, bPaused);
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget, float fInterval, unsigned int repeat,
                                   float delay, bool bPaused) {
    if (!pfnSelector || !pTarget) return;

    std::vector<_timerSlot>& slots = m_pPools->timerSlots;
    if (!m_bWalkingTimers && m_uSlotHoles > slots.size() / 2) compactTimerSlots();

    tHashTimerEntry* pElement = findTimerElement(pTarget);
    if (!pElement) {
        pElement = static_cast<tHashTimerEntry*>(m_pPools->timerElements.allocate());
        tTimerKey* pKey = static_cast<tTimerKey*>(m_pPools->timerKeys.allocate());
        if (!pElement || !pKey) {
            if (pElement) m_pPools->timerElements.release(pElement);
            if (pKey) m_pPools->timerKeys.release(pKey);
            return;
        }
        pElement->target = pTarget;
        pTarget->retain();
        pElement->paused = bPaused;
        pElement->firstSlot = static_cast<unsigned int>(slots.size());
        pKey->target = pTarget;
        pKey->element = pElement;
        HASH_ADD_PTR(m_pHashForTimers, target, pKey);
        DL_APPEND(m_pTimerElements, pElement);
    } else if (pElement->queuedForRemoval && pElement->timerCount == 0 && pElement != m_pCurrentTarget) {
        // Emptied earlier in this pass: it stands for a new element, so it starts
        // afresh at the end of the walk.
        pElement->paused = bPaused;
        pElement->firstSlot = static_cast<unsigned int>(slots.size());
        pElement->slotCount = 0;
        DL_DELETE(m_pTimerElements, pElement);
        DL_APPEND(m_pTimerElements, pElement);
    }

    for (unsigned int i = pElement->firstSlot, end = i + pElement->slotCount; i < end; ++i) {
        _timerSlot& slot = slots[i];
        if (slot.target && slot.selector == pfnSelector) {
            slot.count.interval = fInterval;
            return;
        }
    }

    if (!insertTimerSlot(pElement, pfnSelector, fInterval, repeat, delay) && pElement->timerCount == 0)
        dropEmptyTimerElement(pElement);  // out of memory
}

bool CCScheduler::insertTimerSlot(tHashTimerEntry* pElement, SEL_SCHEDULE pfnSelector, float fInterval,
                                  unsigned int repeat, float delay) {
    std::vector<_timerSlot>& slots = m_pPools->timerSlots;
    const unsigned int uAt = pElement->firstSlot + pElement->slotCount;
    _timerSlot slot{};
    slot.target = pElement->target;
    slot.selector = pfnSelector;
    slot.count.reset(fInterval, repeat, delay);
    slot.element = pElement;
    slot.paused = pElement->paused;
    try {
        slots.insert(slots.begin() + uAt, slot);
    } catch (const std::bad_alloc&) {
        return false;
    }
    ++pElement->slotCount;
    ++pElement->timerCount;
    if (uAt + 1 < slots.size()) {
        // Into the middle: the runs after it, and the walk if it is there, move on.
        for (tHashTimerEntry* pOther = m_pTimerElements; pOther; pOther = pOther->next) {
            if (pOther != pElement && pOther->firstSlot >= uAt) ++pOther->firstSlot;
        }
        if (m_bWalkingTimers && m_uWalkSlot >= uAt) ++m_uWalkSlot;
    }
    return true;
}

void CCScheduler::removeTimerSlot(tHashTimerEntry* pElement, unsigned int uSlot) {
    _timerSlot& slot = m_pPools->timerSlots[uSlot];
    if (m_bStepping && uSlot == m_uWalkSlot && !m_bCurrentTimerSalvaged) {
        m_pPools->salvagedSlot = slot;  // its step goes on with the copy
        m_bCurrentTimerSalvaged = true;
    }
    slot.target = nullptr;
    slot.element = nullptr;
    --pElement->timerCount;
    ++m_uSlotHoles;
}

void CCScheduler::removeAllTimerSlots(tHashTimerEntry* pElement) {
    std::vector<_timerSlot>& slots = m_pPools->timerSlots;
    for (unsigned int i = pElement->firstSlot, end = i + pElement->slotCount; i < end; ++i) {
        if (slots[i].target) removeTimerSlot(pElement, i);
    }
}

void CCScheduler::setTimersPaused(tHashTimerEntry* pElement, bool bPaused) {
    pElement->paused = bPaused;
    std::vector<_timerSlot>& slots = m_pPools->timerSlots;
    for (unsigned int i = pElement->firstSlot, end = i + pElement->slotCount; i < end; ++i) slots[i].paused = bPaused;
}

void CCScheduler::compactTimerSlots() {
    std::vector<_timerSlot>& slots = m_pPools->timerSlots;
    for (tHashTimerEntry* pElement = m_pTimerElements; pElement; pElement = pElement->next) {
        pElement->firstSlot = 0;
        pElement->slotCount = 0;
    }
    size_t uTo = 0;
    for (size_t uFrom = 0; uFrom < slots.size(); ++uFrom) {
        _timerSlot& slot = slots[uFrom];
        if (!slot.target) continue;
        tHashTimerEntry* pElement = slot.element;
        if (pElement->slotCount == 0) pElement->firstSlot = static_cast<unsigned int>(uTo);
        ++pElement->slotCount;
        if (uTo != uFrom) slots[uTo] = slot;
        ++uTo;
    }
    slots.resize(uTo);
    m_uSlotHoles = 0;
}

void CCScheduler::unscheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget) {
    if (!pfnSelector || !pTarget) return;

    tHashTimerEntry* pElement = findTimerElement(pTarget);
    if (!pElement) return;

    std::vector<_timerSlot>& slots = m_pPools->timerSlots;
    for (unsigned int i = pElement->firstSlot, end = i + pElement->slotCount; i < end; ++i) {
        if (!slots[i].target || slots[i].selector != pfnSelector) continue;
        removeTimerSlot(pElement, i);
        if (pElement->timerCount == 0) dropEmptyTimerElement(pElement);
        return;
    }
}

void CCScheduler::dropEmptyTimerElement(tHashTimerEntry* pElement) {
    if (m_pCurrentTarget == pElement) {
        m_bCurrentTargetSalvaged = true;
    } else if (m_bUpdateHashLocked) {
        if (!pElement->queuedForRemoval) {
            tTimerKey* pKey = nullptr;
            HASH_FIND_PTR(m_pHashForTimers, &pElement->target, pKey);
            pElement->queuedForRemoval = true;
            pKey->nextEmptied = nullptr;
            *m_ppEmptiedTail = pKey;
            m_ppEmptiedTail = &pKey->nextEmptied;
        }
    } else {
        removeHashElement(pElement);
    }
}

CCScheduler::tHashTimerEntry* CCScheduler::findTimerElement(const CCObject* pTarget) {
    tTimerKey* pKey = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &pTarget, pKey);
    return pKey ? pKey->element : nullptr;
}

void CCScheduler::removeHashElement(tHashTimerEntry* pElement) {
    tTimerKey* pKey = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &pElement->target, pKey);
    if (pElement->queuedForRemoval) {
        tTimerKey** ppLink = &m_pEmptiedDuringPass;
        while (*ppLink != pKey) ppLink = &(*ppLink)->nextEmptied;
        *ppLink = pKey->nextEmptied;
        if (m_ppEmptiedTail == &pKey->nextEmptied) m_ppEmptiedTail = ppLink;
    }
    CCObject* pTarget = pElement->target;
    HASH_DEL(m_pHashForTimers, pKey);
    m_pPools->timerKeys.release(pKey);
    DL_DELETE(m_pTimerElements, pElement);
    m_pPools->timerElements.release(pElement);
    pTarget->release();  // last: the target's destructor may call back in
}

void CCScheduler::sweepDeferredRemovals() {
    while (tTimerKey* pKey = m_pEmptiedDuringPass) {
        m_pEmptiedDuringPass = pKey->nextEmptied;
        if (!m_pEmptiedDuringPass) m_ppEmptiedTail = &m_pEmptiedDuringPass;
        pKey->nextEmptied = nullptr;
        tHashTimerEntry* pElement = pKey->element;
        pElement->queuedForRemoval = false;
        if (pElement->timerCount == 0) removeHashElement(pElement);
    }
}

// {=== Update entries

CCSchedulerPool& CCScheduler::listEntryPool(tListEntry** ppList) {
    const int nList = ppList == &m_pUpdatesNegList ? 0 : ppList == &m_pUpdates0List ? 1 : 2;
    return m_pPools->listEntries[nList];
}

void CCScheduler::addUpdateEntry(tListEntry** ppList, CCObject* pTarget, int nPriority, bool bPaused, bool bOrdered) {
    CCSchedulerPool& entryPool = listEntryPool(ppList);
    tListEntry* entry = static_cast<tListEntry*>(entryPool.allocate());
    tHashUpdateEntry* pHashElement = static_cast<tHashUpdateEntry*>(m_pPools->updateEntries.allocate());
    if (!entry || !pHashElement) {  // all or nothing
        if (entry) entryPool.release(entry);
        if (pHashElement) m_pPools->updateEntries.release(pHashElement);
        return;
    }
    entry->target = pTarget;
    entry->priority = nPriority;
    entry->paused = bPaused;
    pTarget->retain();

    tListEntry* before = nullptr;
    if (bOrdered) {
        for (tListEntry* e = *ppList; e; e = e->next) {
            if (nPriority < e->priority) {
                before = e;
                break;
            }
        }
    }
    if (before) DL_PREPEND_ELEM(*ppList, before, entry);
    else DL_APPEND(*ppList, entry);

    pHashElement->target = pTarget;
    pHashElement->list = ppList;
    pHashElement->entry = entry;
    HASH_ADD_PTR(m_pHashForUpdates, target, pHashElement);
}

void CCScheduler::scheduleUpdateForTarget(CCObject* pTarget, int nPriority, bool bPaused) {
    if (!pTarget) return;
    tHashUpdateEntry* pHashElement = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &pTarget, pHashElement);
    if (pHashElement) {
        pHashElement->entry->markedForDeletion = false;  // revived, priority unchanged
        return;
    }
    // Equal priorities keep registration order; priority 0 is always appended.
    if (nPriority == 0) addUpdateEntry(&m_pUpdates0List, pTarget, 0, bPaused, false);
    else if (nPriority < 0) addUpdateEntry(&m_pUpdatesNegList, pTarget, nPriority, bPaused, true);
    else addUpdateEntry(&m_pUpdatesPosList, pTarget, nPriority, bPaused, true);
}

void CCScheduler::removeUpdateFromHash(tListEntry* entry) {
    tHashUpdateEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &entry->target, pElement);
    if (!pElement) return;
    CCObject* pTarget = pElement->entry->target;
    DL_DELETE(*pElement->list, pElement->entry);
    listEntryPool(pElement->list).release(pElement->entry);
    HASH_DEL(m_pHashForUpdates, pElement);
    m_pPools->updateEntries.release(pElement);
    pTarget->release();  // last: the target's destructor may call back in
}

void CCScheduler::unscheduleUpdateForTarget(const CCObject* pTarget) {
    if (!pTarget) return;
    tHashUpdateEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &pTarget, pElement);
    if (!pElement) return;
    if (m_bUpdateHashLocked) {
        pElement->entry->markedForDeletion = true;
        m_bUpdatesMarked = true;
    } else {
        removeUpdateFromHash(pElement->entry);
    }
}

// {=== Bulk removal, pausing

void CCScheduler::unscheduleAllForTarget(CCObject* pTarget) {
    if (!pTarget) return;
    tHashTimerEntry* pElement = findTimerElement(pTarget);
    if (pElement) {
        removeAllTimerSlots(pElement);
        dropEmptyTimerElement(pElement);
    }
    unscheduleUpdateForTarget(pTarget);
}

void CCScheduler::unscheduleAll() { unscheduleAllWithMinPriority(kCCPrioritySystem); }

void CCScheduler::unscheduleAllWithMinPriority(int nMinPriority) {
    // Removing entries releases targets, whose destructors may unschedule others
    // while the lists are being walked: outside a pass, take the pass's lock so
    // that those removals are deferred, and finish them as a pass does.
    bool bOwnPass = !m_bUpdateHashLocked;
    m_bUpdateHashLocked = true;
    removeAllWithMinPriority(nMinPriority);
    if (bOwnPass) finishPass();
    if (m_pScriptHandlerEntries) m_pScriptHandlerEntries->removeAllObjects();
}

void CCScheduler::removeAllWithMinPriority(int nMinPriority) {
    // Every timer; each element's update entry is left to the rules below.
    for (tHashTimerEntry *pElement = m_pTimerElements, *pNext = nullptr; pElement; pElement = pNext) {
        pNext = pElement->next;
        if (pElement->timerCount == 0) continue;  // already waiting for removal
        removeAllTimerSlots(pElement);
        dropEmptyTimerElement(pElement);
    }

    tListEntry *entry, *tmp;
    if (nMinPriority < 0) {
        DL_FOREACH_SAFE(m_pUpdatesNegList, entry, tmp) {
            if (entry->priority >= nMinPriority) unscheduleUpdateForTarget(entry->target);
        }
    }
    if (nMinPriority <= 0) {
        DL_FOREACH_SAFE(m_pUpdates0List, entry, tmp) { unscheduleUpdateForTarget(entry->target); }
    }
    DL_FOREACH_SAFE(m_pUpdatesPosList, entry, tmp) {
        if (entry->priority >= nMinPriority) unscheduleUpdateForTarget(entry->target);
    }
}

void CCScheduler::pauseTarget(CCObject* pTarget) {
    if (!pTarget) return;
    tHashTimerEntry* pElement = findTimerElement(pTarget);
    if (pElement) setTimersPaused(pElement, true);
    tHashUpdateEntry* pUpdate = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &pTarget, pUpdate);
    if (pUpdate) pUpdate->entry->paused = true;
}

void CCScheduler::resumeTarget(CCObject* pTarget) {
    if (!pTarget) return;
    tHashTimerEntry* pElement = findTimerElement(pTarget);
    if (pElement) setTimersPaused(pElement, false);
    tHashUpdateEntry* pUpdate = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &pTarget, pUpdate);
    if (pUpdate) pUpdate->entry->paused = false;
}

bool CCScheduler::isTargetPaused(CCObject* pTarget) {
    if (!pTarget) return false;
    tHashTimerEntry* pElement = findTimerElement(pTarget);
    if (pElement) return pElement->paused;
    tHashUpdateEntry* pUpdate = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &pTarget, pUpdate);
    return pUpdate && pUpdate->entry->paused;
}

// {=== Script functions

unsigned int CCScheduler::scheduleScriptFunc(unsigned int nHandler, float fInterval, bool bPaused) {
    CCSchedulerScriptHandlerEntry* pEntry =
        CCSchedulerScriptHandlerEntry::create(static_cast<int>(nHandler), fInterval, bPaused);
    if (!m_pScriptHandlerEntries) {
        m_pScriptHandlerEntries = CCArray::createWithCapacity(kScriptEntriesInitialCapacity);
        m_pScriptHandlerEntries->retain();
    }
    m_pScriptHandlerEntries->addObject(pEntry);
    return static_cast<unsigned int>(pEntry->getEntryId());
}

void CCScheduler::unscheduleScriptEntry(unsigned int uScheduleScriptEntryID) {
    if (!m_pScriptHandlerEntries) return;
    for (int i = static_cast<int>(m_pScriptHandlerEntries->count()) - 1; i >= 0; --i) {
        CCSchedulerScriptHandlerEntry* pEntry =
            static_cast<CCSchedulerScriptHandlerEntry*>(m_pScriptHandlerEntries->objectAtIndex(i));
        if (static_cast<unsigned int>(pEntry->getEntryId()) == uScheduleScriptEntryID) {
            pEntry->markedForDeletion();
            return;
        }
    }
}

// {=== The frame

void CCScheduler::updateTargets(tListEntry* pList, float dt) {
    tListEntry *entry, *tmp;
    DL_FOREACH_SAFE(pList, entry, tmp) {
        if (!entry->paused && !entry->markedForDeletion) entry->target->update(dt);
    }
}

inline void CCScheduler::stepTimerSlot(float dt) {
    std::vector<_timerSlot>& slots = m_pPools->timerSlots;
    _timerSlot& slot = slots[m_uWalkSlot];
    CCObject* pTarget = slot.target;
    const SEL_SCHEDULE pfnSelector = slot.selector;
    m_bStepping = true;
    const bool bSpent = slot.count.step(dt, [&](float fElapsed) {
        (pTarget->*pfnSelector)(fElapsed);
        return m_bCurrentTimerSalvaged ? &m_pPools->salvagedSlot.count : &slots[m_uWalkSlot].count;
    });
    m_bStepping = false;
    m_bCurrentTimerSalvaged = false;
    // Spent: the director's scheduler removes the target's timer for this selector.
    if (bSpent) {
        if (CCScheduler* pScheduler = CCDirector::sharedDirector()->getScheduler())
            pScheduler->unscheduleSelector(pfnSelector, pTarget);
    }
}

void CCScheduler::updateTimers(float dt) {
    std::vector<_timerSlot>& slots = m_pPools->timerSlots;
    if (m_uSlotHoles > slots.size() / 16) compactTimerSlots();
    // The slots lie element by element: a slot of another element ends the step of
    // the current one, whose pause is read once, as its step begins. Callbacks may
    // insert slots (the walk's index moves on with its slot) and grow the run, so
    // every slot is found by index after a call.
    m_bWalkingTimers = true;
    bool bSkip = false;
    for (m_uWalkSlot = 0; m_uWalkSlot < slots.size(); ++m_uWalkSlot) {
        const _timerSlot& slot = slots[m_uWalkSlot];
        if (!slot.target) continue;  // a hole
        if (slot.element != m_pCurrentTarget) {
            tHashTimerEntry* pDone = m_pCurrentTarget;
            if (m_bCurrentTargetSalvaged) {
                m_bCurrentTargetSalvaged = false;
                if (pDone->timerCount == 0) {
                    // Its target's destructor may call back in: the slot is read again.
                    m_pCurrentTarget = nullptr;
                    removeHashElement(pDone);
                    --m_uWalkSlot;
                    continue;
                }
            }
            m_pCurrentTarget = slot.element;
            bSkip = slot.paused;
        }
        if (!bSkip) stepTimerSlot(dt);
    }
    // The walk is over before the last element goes: what its target's destructor
    // schedules waits for the next pass.
    tHashTimerEntry* pDone = m_pCurrentTarget;
    m_pCurrentTarget = nullptr;
    m_bWalkingTimers = false;
    m_uWalkSlot = kNoSlot;
    if (m_bCurrentTargetSalvaged) {
        m_bCurrentTargetSalvaged = false;
        if (pDone->timerCount == 0) removeHashElement(pDone);
    }
}

void CCScheduler::updateScriptEntries(float dt) {
    if (!m_pScriptHandlerEntries) return;
    for (int i = static_cast<int>(m_pScriptHandlerEntries->count()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(m_pScriptHandlerEntries->count())) continue;  // removed meanwhile
        CCSchedulerScriptHandlerEntry* pEntry =
            static_cast<CCSchedulerScriptHandlerEntry*>(m_pScriptHandlerEntries->objectAtIndex(i));
        if (pEntry->isMarkedForDeletion()) {
            m_pScriptHandlerEntries->removeObjectAtIndex(i);
        } else if (!pEntry->isPaused()) {
            pEntry->retain();  // the callback may unschedule everything
            pEntry->getTimer()->update(dt);
            pEntry->release();
        }
    }
}

void CCScheduler::update(float dt) {
    m_bUpdateHashLocked = true;
    if (m_fTimeScale != 1.0f) dt *= m_fTimeScale;

    updateTargets(m_pUpdatesNegList, dt);
    updateTargets(m_pUpdates0List, dt);
    updateTargets(m_pUpdatesPosList, dt);
    updateTimers(dt);
    updateScriptEntries(dt);

    finishPass();
}

void CCScheduler::finishPass() {
    // Still locked: a target released here may unschedule more, which is only queued
    // or marked, and swept by the next round.
    m_pCurrentTarget = nullptr;
    while (m_pEmptiedDuringPass || m_bUpdatesMarked) {
        sweepDeferredRemovals();
        removeMarkedUpdates();
    }
    m_bUpdateHashLocked = false;
}

void CCScheduler::removeMarkedUpdates() {
    while (m_bUpdatesMarked) {
        m_bUpdatesMarked = false;
        tListEntry *entry, *tmp;
        for (tListEntry* pList : {m_pUpdatesNegList, m_pUpdates0List, m_pUpdatesPosList}) {
            DL_FOREACH_SAFE(pList, entry, tmp) {
                if (entry->markedForDeletion) removeUpdateFromHash(entry);
            }
        }
    }
}

// {=== Script handler entries: each carries the timer that runs its function

CCSchedulerScriptHandlerEntry::CCSchedulerScriptHandlerEntry(int nHandler)
    : CCScriptHandlerEntry(nHandler), m_pTimer(nullptr), m_bPaused(false), m_bMarkedForDeletion(false) {}

CCSchedulerScriptHandlerEntry* CCSchedulerScriptHandlerEntry::create(int nHandler, float fInterval, bool bPaused) {
    CCSchedulerScriptHandlerEntry* pEntry = new CCSchedulerScriptHandlerEntry(nHandler);
    pEntry->init(fInterval, bPaused);
    pEntry->autorelease();
    return pEntry;
}

bool CCSchedulerScriptHandlerEntry::init(float fInterval, bool bPaused) {
    m_pTimer = new CCTimer();
    m_pTimer->initWithScriptHandler(m_nHandler, fInterval);
    m_pTimer->autorelease();
    m_pTimer->retain();
    m_bPaused = bPaused;
    return true;
}

CCSchedulerScriptHandlerEntry::~CCSchedulerScriptHandlerEntry() {
    CC_SAFE_RELEASE_NULL(m_pTimer);  // then the base hands the handler back
}

}  // namespace e2d

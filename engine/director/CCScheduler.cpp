// CCScheduler: priority lists of update entries, per-target timer elements, and
// script entries, stepped once per frame. Entries are found by target address
// through uthash tables; the priority lists are utlist doubly linked lists.
//
// Ordering rules:
// 1. A frame runs the per-frame updates, then the timers, then the script functions.
// 2. Updates: the negative list, the zero list, then the positive list; within a
//    list by priority, equal priorities in registration order.
// 3. Timers: the targets' elements in insertion order, each element's timers in
//    scheduling order. An element added during a pass, also for a target whose
//    timers were all removed earlier in the pass, goes at the end and is stepped
//    in the same pass.
// 4. Removing the stepped timer or any earlier one of its element moves the walk
//    back with it, so the next timer still runs in the same pass.
// 5. Script functions run from the last scheduled to the first.
// 6. During a pass nothing the walks still need is freed: removed update entries
//    are only marked, an element emptied by another element's callback is queued,
//    and the stepped element is removed after its step.
// 7. At the end of a pass, and in bulk removal, the queued elements go first in the
//    order they were emptied, then the marked update entries list by list (negative,
//    zero, positive); bulk removal then drops the script functions. Each removal
//    releases its target last, since the target's destructor may call back in.
#include "director/CCScheduler.h"

#include <uthash.h>
#include <utlist.h>

#include "base/CCArray.h"
#include "director/CCSchedulerPool.h"
#include "director/CCTimerList.h"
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

// The timers of one target: one cache line on 64-bit targets, since every frame
// walks all elements through next, in insertion order. The walk only reads it (what
// it is stepping is kept by the scheduler), so the line stays clean.
struct _hashSelectorEntry {
    _hashSelectorEntry* next;  // insertion order (utlist)
    _hashSelectorEntry* prev;
    CCTimerList timers;
    bool paused;
    bool queuedForRemoval;  // on the scheduler's emptied-during-pass list
    CCObject* target;       // retained while the element exists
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
};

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
      m_pCurrentTimer(nullptr),
      m_nTimerIndex(0),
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
        ccTimerListInit(&pElement->timers);
        pKey->target = pTarget;
        pKey->element = pElement;
        HASH_ADD_PTR(m_pHashForTimers, target, pKey);
        DL_APPEND(m_pTimerElements, pElement);
    } else if (pElement->queuedForRemoval && pElement->timers.num == 0 && pElement != m_pCurrentTarget) {
        // Emptied earlier in this pass: it stands for a new element, so it starts
        // afresh at the end of the walk.
        pElement->paused = bPaused;
        DL_DELETE(m_pTimerElements, pElement);
        DL_APPEND(m_pTimerElements, pElement);
    }

    for (unsigned int i = 0; i < pElement->timers.num; ++i) {
        CCTimer* pTimer = pElement->timers.arr[i];
        if (pTimer->m_pfnSelector == pfnSelector) {
            pTimer->setInterval(fInterval);
            return;
        }
    }

    CCTimer* pTimer = new CCTimer();
    pTimer->initWithTarget(pTarget, pfnSelector, fInterval, repeat, delay);
    ccTimerListAppend(&pElement->timers, pTimer);
    pTimer->release();
    if (pElement->timers.num == 0) dropEmptyTimerElement(pElement);  // out of memory
}

void CCScheduler::unscheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget) {
    if (!pfnSelector || !pTarget) return;

    tHashTimerEntry* pElement = findTimerElement(pTarget);
    if (!pElement) return;

    for (unsigned int i = 0; i < pElement->timers.num; ++i) {
        CCTimer* pTimer = pElement->timers.arr[i];
        if (pTimer->m_pfnSelector != pfnSelector) continue;

        const bool bStepped = pElement == m_pCurrentTarget;
        if (bStepped && pTimer == m_pCurrentTimer && !m_bCurrentTimerSalvaged) {
            m_pCurrentTimer->retain();  // released when its step returns
            m_bCurrentTimerSalvaged = true;
        }
        ccTimerListRemoveAt(&pElement->timers, i);
        if (bStepped && m_nTimerIndex >= static_cast<int>(i)) --m_nTimerIndex;
        if (pElement->timers.num == 0) dropEmptyTimerElement(pElement);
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

void CCScheduler::salvageCurrentTimer(tHashTimerEntry* pElement) {
    if (pElement == m_pCurrentTarget && m_pCurrentTimer && !m_bCurrentTimerSalvaged &&
        ccTimerListContains(&pElement->timers, m_pCurrentTimer)) {
        m_pCurrentTimer->retain();  // released when its step returns
        m_bCurrentTimerSalvaged = true;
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
    ccTimerListFree(&pElement->timers);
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
        if (pElement->timers.num == 0) removeHashElement(pElement);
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
        salvageCurrentTimer(pElement);
        ccTimerListRemoveAll(&pElement->timers);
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
        if (pElement->timers.num == 0) continue;  // already waiting for removal
        salvageCurrentTimer(pElement);
        ccTimerListRemoveAll(&pElement->timers);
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
    if (pElement) pElement->paused = true;
    tHashUpdateEntry* pUpdate = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &pTarget, pUpdate);
    if (pUpdate) pUpdate->entry->paused = true;
}

void CCScheduler::resumeTarget(CCObject* pTarget) {
    if (!pTarget) return;
    tHashTimerEntry* pElement = findTimerElement(pTarget);
    if (pElement) pElement->paused = false;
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

void CCScheduler::updateTimers(float dt) {
    // Each step is a chain of dependent loads (element, timer, target): a cursor a
    // few elements ahead starts fetching theirs early. It only reads elements that
    // the walk has not reached; one freed meanwhile only costs a useless prefetch.
    // A timer's fields that the step reads share one cache line (the class is aligned
    // to it); the slot is fetched as an address only, so a stale slot of an element
    // left without timers is harmless.
    const int kLookahead = 4;
    tHashTimerEntry* pAhead = m_pTimerElements;
    for (int i = 0; i < kLookahead && pAhead; ++i) pAhead = pAhead->next;
    // The two salvage flags are false between steps: whoever finds one set clears it.
    for (tHashTimerEntry* pElement = m_pTimerElements; pElement;) {
        if (pAhead) {
            __builtin_prefetch(pAhead->timers.arr[0]);
            __builtin_prefetch(pAhead->target);
            pAhead = pAhead->next;
        }
        m_pCurrentTarget = pElement;
        if (!pElement->paused) {
            // Removals of this element's timers during a step move m_nTimerIndex back.
            for (m_nTimerIndex = 0; m_nTimerIndex < static_cast<int>(pElement->timers.num); ++m_nTimerIndex) {
                CCTimer* pTimer = pElement->timers.arr[m_nTimerIndex];
                m_pCurrentTimer = pTimer;
                pTimer->update(dt);
                if (m_bCurrentTimerSalvaged) {
                    m_bCurrentTimerSalvaged = false;
                    pTimer->release();
                }
            }
        }
        // The successor is read after the step: elements emptied meanwhile are only
        // queued, so the chain stays intact.
        tHashTimerEntry* pNext = pElement->next;
        if (m_bCurrentTargetSalvaged) {
            m_bCurrentTargetSalvaged = false;
            if (pElement->timers.num == 0) {
                // Its target's destructor may schedule anew, and a new element may reuse
                // this one's storage: it must not pass for the element being stepped.
                m_pCurrentTarget = nullptr;
                removeHashElement(pElement);
            }
        }
        pElement = pNext;
    }
    m_pCurrentTarget = nullptr;
    m_pCurrentTimer = nullptr;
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

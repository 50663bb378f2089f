// CCScheduler: priority lists of update entries, per-target timer elements, and
// script entries, stepped once per frame. Entries are found by target address
// through uthash tables; the priority lists are utlist doubly linked lists.
#include "director/CCScheduler.h"

#include <uthash.h>
#include <utlist.h>

#include <cstdlib>

#include "base/CCArray.h"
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

// The timers of one target.
struct _hashSelectorEntry {
    ccArray* timers;             // of CCTimer, in scheduling order
    CCObject* target;            // retained while the element exists
    unsigned int timerIndex;     // the timer being stepped
    CCTimer* currentTimer;
    bool currentTimerSalvaged;   // the stepped timer was unscheduled during its step
    bool paused;
    bool queuedForRemoval;       // on the scheduler's emptied-during-pass list
    _hashSelectorEntry* nextEmptied;
    UT_hash_handle hh;
};

namespace {
const unsigned int kTimersInitialCapacity = 10;
const unsigned int kScriptEntriesInitialCapacity = 20;
}  // namespace

CCScheduler::CCScheduler()
    : m_fTimeScale(1.0f),
      m_pUpdatesNegList(nullptr),
      m_pUpdates0List(nullptr),
      m_pUpdatesPosList(nullptr),
      m_pHashForUpdates(nullptr),
      m_pHashForTimers(nullptr),
      m_pCurrentTarget(nullptr),
      m_bCurrentTargetSalvaged(false),
      m_bUpdateHashLocked(false),
      m_pScriptHandlerEntries(nullptr),
      m_pEmptiedDuringPass(nullptr) {}

CCScheduler::~CCScheduler() {
    m_bUpdateHashLocked = false;
    m_pCurrentTarget = nullptr;
    unscheduleAll();
    sweepDeferredRemovals();
    CC_SAFE_RELEASE_NULL(m_pScriptHandlerEntries);
}

// {=== Timers

void CCScheduler::scheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget, float fInterval,
                                   bool bPaused) {
    scheduleSelector(pfnSelector, pTarget, fInterval, kCCRepeatForever, 0.0f, bPaused);
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget, float fInterval,
                                   unsigned int repeat, float delay, bool bPaused) {
    if (!pfnSelector || !pTarget) return;

    tHashTimerEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &pTarget, pElement);
    if (!pElement) {
        pElement = static_cast<tHashTimerEntry*>(std::calloc(1, sizeof(*pElement)));
        pElement->target = pTarget;
        pTarget->retain();
        pElement->paused = bPaused;
        pElement->timers = ccArrayNew(kTimersInitialCapacity);
        HASH_ADD_PTR(m_pHashForTimers, target, pElement);
    } else if (pElement->queuedForRemoval && pElement->timers->num == 0) {
        pElement->paused = bPaused;  // emptied earlier in this pass: starts afresh
    }

    for (unsigned int i = 0; i < pElement->timers->num; ++i) {
        CCTimer* pTimer = static_cast<CCTimer*>(pElement->timers->arr[i]);
        if (pTimer->m_pfnSelector == pfnSelector) {
            pTimer->setInterval(fInterval);
            return;
        }
    }
    ccArrayEnsureExtraCapacity(pElement->timers, 1);

    CCTimer* pTimer = new CCTimer();
    pTimer->initWithTarget(pTarget, pfnSelector, fInterval, repeat, delay);
    pTimer->m_pScheduler = this;
    ccArrayAppendObject(pElement->timers, pTimer);
    pTimer->release();
}

void CCScheduler::unscheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget) {
    if (!pfnSelector || !pTarget) return;

    tHashTimerEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &pTarget, pElement);
    if (!pElement) return;

    for (unsigned int i = 0; i < pElement->timers->num; ++i) {
        CCTimer* pTimer = static_cast<CCTimer*>(pElement->timers->arr[i]);
        if (pTimer->m_pfnSelector != pfnSelector) continue;

        if (pTimer == pElement->currentTimer && !pElement->currentTimerSalvaged) {
            pElement->currentTimer->retain();  // released when its step returns
            pElement->currentTimerSalvaged = true;
        }
        ccArrayRemoveObjectAtIndex(pElement->timers, i, true);
        if (pElement->timerIndex >= i) --pElement->timerIndex;  // wraps to "before 0" at 0
        if (pElement->timers->num == 0) dropEmptyTimerElement(pElement);
        return;
    }
}

void CCScheduler::dropEmptyTimerElement(tHashTimerEntry* pElement) {
    if (m_pCurrentTarget == pElement) {
        m_bCurrentTargetSalvaged = true;
    } else if (m_bUpdateHashLocked) {
        if (!pElement->queuedForRemoval) {
            pElement->queuedForRemoval = true;
            pElement->nextEmptied = m_pEmptiedDuringPass;
            m_pEmptiedDuringPass = pElement;
        }
    } else {
        removeHashElement(pElement);
    }
}

void CCScheduler::removeHashElement(tHashTimerEntry* pElement) {
    if (pElement->queuedForRemoval) {
        tHashTimerEntry** ppLink = &m_pEmptiedDuringPass;
        while (*ppLink != pElement) ppLink = &(*ppLink)->nextEmptied;
        *ppLink = pElement->nextEmptied;
    }
    CCObject* pTarget = pElement->target;
    ccArrayFree(pElement->timers);
    HASH_DEL(m_pHashForTimers, pElement);
    std::free(pElement);
    pTarget->release();  // last: the target's destructor may call back in
}

void CCScheduler::sweepDeferredRemovals() {
    while (tHashTimerEntry* pElement = m_pEmptiedDuringPass) {
        m_pEmptiedDuringPass = pElement->nextEmptied;
        pElement->queuedForRemoval = false;
        pElement->nextEmptied = nullptr;
        if (pElement->timers->num == 0) removeHashElement(pElement);
    }
}

// {=== Update entries

void CCScheduler::addUpdateToHash(tListEntry** ppList, tListEntry* entry) {
    tHashUpdateEntry* pHashElement = static_cast<tHashUpdateEntry*>(std::calloc(1, sizeof(*pHashElement)));
    pHashElement->target = entry->target;
    pHashElement->list = ppList;
    pHashElement->entry = entry;
    HASH_ADD_PTR(m_pHashForUpdates, target, pHashElement);
}

void CCScheduler::priorityIn(tListEntry** ppList, CCObject* pTarget, int nPriority, bool bPaused) {
    tListEntry* entry = static_cast<tListEntry*>(std::calloc(1, sizeof(*entry)));
    entry->target = pTarget;
    entry->priority = nPriority;
    entry->paused = bPaused;
    pTarget->retain();

    tListEntry* before = nullptr;
    for (tListEntry* e = *ppList; e; e = e->next) {
        if (nPriority < e->priority) {
            before = e;
            break;
        }
    }
    if (before) DL_PREPEND_ELEM(*ppList, before, entry);
    else DL_APPEND(*ppList, entry);
    addUpdateToHash(ppList, entry);
}

void CCScheduler::appendIn(tListEntry** ppList, CCObject* pTarget, bool bPaused) {
    tListEntry* entry = static_cast<tListEntry*>(std::calloc(1, sizeof(*entry)));
    entry->target = pTarget;
    entry->paused = bPaused;
    pTarget->retain();
    DL_APPEND(*ppList, entry);
    addUpdateToHash(ppList, entry);
}

void CCScheduler::scheduleUpdateForTarget(CCObject* pTarget, int nPriority, bool bPaused) {
    if (!pTarget) return;
    tHashUpdateEntry* pHashElement = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &pTarget, pHashElement);
    if (pHashElement) {
        pHashElement->entry->markedForDeletion = false;  // revived, priority unchanged
        return;
    }
    if (nPriority == 0) appendIn(&m_pUpdates0List, pTarget, bPaused);
    else if (nPriority < 0) priorityIn(&m_pUpdatesNegList, pTarget, nPriority, bPaused);
    else priorityIn(&m_pUpdatesPosList, pTarget, nPriority, bPaused);
}

void CCScheduler::removeUpdateFromHash(tListEntry* entry) {
    tHashUpdateEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &entry->target, pElement);
    if (!pElement) return;
    CCObject* pTarget = pElement->entry->target;
    DL_DELETE(*pElement->list, pElement->entry);
    std::free(pElement->entry);
    HASH_DEL(m_pHashForUpdates, pElement);
    std::free(pElement);
    pTarget->release();  // last: the target's destructor may call back in
}

void CCScheduler::unscheduleUpdateForTarget(const CCObject* pTarget) {
    if (!pTarget) return;
    tHashUpdateEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &pTarget, pElement);
    if (!pElement) return;
    if (m_bUpdateHashLocked) pElement->entry->markedForDeletion = true;
    else removeUpdateFromHash(pElement->entry);
}

// {=== Bulk removal, pausing

void CCScheduler::unscheduleAllForTarget(CCObject* pTarget) {
    if (!pTarget) return;
    tHashTimerEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &pTarget, pElement);
    if (pElement) {
        if (ccArrayContainsObject(pElement->timers, pElement->currentTimer) &&
            !pElement->currentTimerSalvaged) {
            pElement->currentTimer->retain();
            pElement->currentTimerSalvaged = true;
        }
        ccArrayRemoveAllObjects(pElement->timers);
        dropEmptyTimerElement(pElement);
    }
    unscheduleUpdateForTarget(pTarget);
}

void CCScheduler::unscheduleAll() { unscheduleAllWithMinPriority(kCCPrioritySystem); }

void CCScheduler::unscheduleAllWithMinPriority(int nMinPriority) {
    // Every timer; each element's update entry is left to the rules below.
    for (tHashTimerEntry *pElement = m_pHashForTimers, *pNext = nullptr; pElement; pElement = pNext) {
        pNext = static_cast<tHashTimerEntry*>(pElement->hh.next);
        if (pElement->timers->num == 0) continue;  // already waiting for removal
        if (ccArrayContainsObject(pElement->timers, pElement->currentTimer) &&
            !pElement->currentTimerSalvaged) {
            pElement->currentTimer->retain();
            pElement->currentTimerSalvaged = true;
        }
        ccArrayRemoveAllObjects(pElement->timers);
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

    if (m_pScriptHandlerEntries) m_pScriptHandlerEntries->removeAllObjects();
}

void CCScheduler::pauseTarget(CCObject* pTarget) {
    if (!pTarget) return;
    tHashTimerEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &pTarget, pElement);
    if (pElement) pElement->paused = true;
    tHashUpdateEntry* pUpdate = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &pTarget, pUpdate);
    if (pUpdate) pUpdate->entry->paused = true;
}

void CCScheduler::resumeTarget(CCObject* pTarget) {
    if (!pTarget) return;
    tHashTimerEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &pTarget, pElement);
    if (pElement) pElement->paused = false;
    tHashUpdateEntry* pUpdate = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &pTarget, pUpdate);
    if (pUpdate) pUpdate->entry->paused = false;
}

bool CCScheduler::isTargetPaused(CCObject* pTarget) {
    if (!pTarget) return false;
    tHashTimerEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &pTarget, pElement);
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
    for (tHashTimerEntry* pElement = m_pHashForTimers; pElement;) {
        m_pCurrentTarget = pElement;
        m_bCurrentTargetSalvaged = false;
        if (!pElement->paused) {
            for (pElement->timerIndex = 0; pElement->timerIndex < pElement->timers->num;
                 ++pElement->timerIndex) {
                pElement->currentTimer = static_cast<CCTimer*>(pElement->timers->arr[pElement->timerIndex]);
                pElement->currentTimerSalvaged = false;
                pElement->currentTimer->update(dt);
                if (pElement->currentTimerSalvaged) pElement->currentTimer->release();
                pElement->currentTimer = nullptr;
            }
        }
        // The successor is read after the step: elements emptied meanwhile are only
        // queued, so the chain stays intact.
        tHashTimerEntry* pNext = static_cast<tHashTimerEntry*>(pElement->hh.next);
        if (m_bCurrentTargetSalvaged && pElement->timers->num == 0) removeHashElement(pElement);
        pElement = pNext;
    }
    m_pCurrentTarget = nullptr;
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

    tListEntry *entry, *tmp;
    for (tListEntry* pList : {m_pUpdatesNegList, m_pUpdates0List, m_pUpdatesPosList}) {
        DL_FOREACH_SAFE(pList, entry, tmp) {
            if (entry->markedForDeletion) removeUpdateFromHash(entry);
        }
    }
    m_bUpdateHashLocked = false;
    m_pCurrentTarget = nullptr;
    sweepDeferredRemovals();
}

// {=== Script handler entries: each carries the timer that runs its function

CCSchedulerScriptHandlerEntry::CCSchedulerScriptHandlerEntry(int nHandler)
    : CCScriptHandlerEntry(nHandler), m_pTimer(nullptr), m_bPaused(false), m_bMarkedForDeletion(false) {}

CCSchedulerScriptHandlerEntry* CCSchedulerScriptHandlerEntry::create(int nHandler, float fInterval,
                                                                     bool bPaused) {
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

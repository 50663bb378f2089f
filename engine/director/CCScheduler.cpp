// CCScheduler: priority lists of update entries, per-target timer elements, and
// script entries, stepped once per frame. Entries are found by target address
// through uthash tables; the priority lists are utlist doubly linked lists.
#include "director/CCScheduler.h"

#include <uthash.h>
#include <utlist.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define RZ_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RZ_POOL_ASAN 1
#endif
#endif
#ifdef RZ_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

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

// The timers of one target in scheduling order, each retained. The first few live
// in the element itself, so the common one-timer target needs no extra allocation.
struct TimerList {
    static const unsigned int kInline = 1;
    CCTimer** arr;
    unsigned int num;
    unsigned int max;
    CCTimer* inlineSlots[kInline];
};

// The timers of one target: one cache line on 64-bit targets, since every frame
// walks all elements through next, in insertion order.
struct _hashSelectorEntry {
    _hashSelectorEntry* next;    // insertion order (utlist)
    _hashSelectorEntry* prev;
    TimerList timers;
    CCTimer* currentTimer;
    unsigned int timerIndex;     // the timer being stepped
    bool currentTimerSalvaged;   // the stepped timer was unscheduled during its step
    bool paused;
    bool queuedForRemoval;       // on the scheduler's emptied-during-pass list
    CCObject* target;            // retained while the element exists
};

// Finds a target's timer element. Kept apart from the element so that the frame's
// walk does not drag the hash handle through the cache.
struct _timerKey {
    CCObject* target;
    _hashSelectorEntry* element;
    _timerKey* nextEmptied;      // the scheduler's emptied-during-pass list
    UT_hash_handle hh;
};

namespace {

const unsigned int kScriptEntriesInitialCapacity = 20;

// {=== Timer lists

void timerListInit(TimerList* list) {
    list->arr = list->inlineSlots;
    list->num = 0;
    list->max = TimerList::kInline;
}

bool timerListAppend(TimerList* list, CCTimer* pTimer) {
    if (list->num == list->max) {
        unsigned int max = list->max * 2;
        CCTimer** arr = static_cast<CCTimer**>(std::malloc(sizeof(CCTimer*) * max));
        if (!arr) return false;
        std::memcpy(arr, list->arr, sizeof(CCTimer*) * list->num);
        if (list->arr != list->inlineSlots) std::free(list->arr);
        list->arr = arr;
        list->max = max;
    }
    pTimer->retain();
    list->arr[list->num++] = pTimer;
    return true;
}

// Removes and releases one timer, keeping the order of the others.
void timerListRemoveAt(TimerList* list, unsigned int index) {
    CCTimer* pTimer = list->arr[index];
    --list->num;
    std::memmove(list->arr + index, list->arr + index + 1, sizeof(CCTimer*) * (list->num - index));
    pTimer->release();
}

// Releases every timer, last first.
void timerListRemoveAll(TimerList* list) {
    while (list->num > 0) {
        --list->num;
        list->arr[list->num]->release();
    }
}

bool timerListContains(const TimerList* list, const CCTimer* pTimer) {
    for (unsigned int i = 0; i < list->num; ++i)
        if (list->arr[i] == pTimer) return true;
    return false;
}

void timerListFree(TimerList* list) {
    timerListRemoveAll(list);
    if (list->arr != list->inlineSlots) std::free(list->arr);
    timerListInit(list);
}

// {=== Node pools: entries of one kind carved from large blocks, so that walking
// a list or the timer elements moves through memory in order.

class FixedPool {
public:
    explicit FixedPool(size_t size) : m_size((size + 15) & ~size_t(15)) {}
    ~FixedPool() {
        for (void* block : m_blocks) {
            POOL_UNPOISON(block, m_size * kNodesPerBlock);
            std::free(block);
        }
    }
    FixedPool(const FixedPool&) = delete;
    FixedPool& operator=(const FixedPool&) = delete;

    // A zero-filled node, or null when memory runs out.
    void* allocate() {
        if (!m_free && !grow()) return nullptr;
        void* p = m_free;
        POOL_UNPOISON(p, m_size);
        m_free = *static_cast<void**>(p);
        std::memset(p, 0, m_size);
        return p;
    }
    // Under AddressSanitizer a released node is poisoned, so a use after release is
    // reported as it would be for freed memory.
    void release(void* p) {
        *static_cast<void**>(p) = m_free;
        POOL_POISON(p, m_size);
        m_free = p;
    }

private:
    static const size_t kNodesPerBlock = 256;
    bool grow() {
        char* block = static_cast<char*>(std::aligned_alloc(64, m_size * kNodesPerBlock));
        if (!block) return false;
        m_blocks.push_back(block);
        for (size_t i = kNodesPerBlock; i-- > 0;) release(block + i * m_size);  // lowest first out
        return true;
    }
    size_t m_size;
    void* m_free = nullptr;
    std::vector<void*> m_blocks;
};

}  // namespace

struct SchedulerPools {
    FixedPool listEntries{sizeof(_listEntry)};
    FixedPool updateEntries{sizeof(_hashUpdateEntry)};
    FixedPool timerElements{sizeof(_hashSelectorEntry)};
    FixedPool timerKeys{sizeof(_timerKey)};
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
      m_bUpdateHashLocked(false),
      m_bUpdatesMarked(false),
      m_pScriptHandlerEntries(nullptr),
      m_pEmptiedDuringPass(nullptr),
      m_pPools(new SchedulerPools()) {}

CCScheduler::~CCScheduler() {
    m_bUpdateHashLocked = false;
    m_pCurrentTarget = nullptr;
    unscheduleAll();
    CC_SAFE_RELEASE_NULL(m_pScriptHandlerEntries);
    delete m_pPools;
}

// {=== Timers

void CCScheduler::scheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget, float fInterval,
                                   bool bPaused) {
    scheduleSelector(pfnSelector, pTarget, fInterval, kCCRepeatForever, 0.0f, bPaused);
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget, float fInterval,
                                   unsigned int repeat, float delay, bool bPaused) {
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
        timerListInit(&pElement->timers);
        pKey->target = pTarget;
        pKey->element = pElement;
        HASH_ADD_PTR(m_pHashForTimers, target, pKey);
        DL_APPEND(m_pTimerElements, pElement);
    } else if (pElement->queuedForRemoval && pElement->timers.num == 0) {
        pElement->paused = bPaused;  // emptied earlier in this pass: starts afresh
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
    pTimer->m_pScheduler = this;
    timerListAppend(&pElement->timers, pTimer);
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

        if (pTimer == pElement->currentTimer && !pElement->currentTimerSalvaged) {
            pElement->currentTimer->retain();  // released when its step returns
            pElement->currentTimerSalvaged = true;
        }
        timerListRemoveAt(&pElement->timers, i);
        if (pElement->timerIndex >= i) --pElement->timerIndex;  // wraps to "before 0" at 0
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
            pKey->nextEmptied = m_pEmptiedDuringPass;
            m_pEmptiedDuringPass = pKey;
        }
    } else {
        removeHashElement(pElement);
    }
}

void CCScheduler::salvageCurrentTimer(tHashTimerEntry* pElement) {
    if (pElement->currentTimer && !pElement->currentTimerSalvaged &&
        timerListContains(&pElement->timers, pElement->currentTimer)) {
        pElement->currentTimer->retain();  // released when its step returns
        pElement->currentTimerSalvaged = true;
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
    }
    CCObject* pTarget = pElement->target;
    timerListFree(&pElement->timers);
    HASH_DEL(m_pHashForTimers, pKey);
    m_pPools->timerKeys.release(pKey);
    DL_DELETE(m_pTimerElements, pElement);
    m_pPools->timerElements.release(pElement);
    pTarget->release();  // last: the target's destructor may call back in
}

void CCScheduler::sweepDeferredRemovals() {
    while (tTimerKey* pKey = m_pEmptiedDuringPass) {
        m_pEmptiedDuringPass = pKey->nextEmptied;
        pKey->nextEmptied = nullptr;
        tHashTimerEntry* pElement = pKey->element;
        pElement->queuedForRemoval = false;
        if (pElement->timers.num == 0) removeHashElement(pElement);
    }
}

// {=== Update entries

void CCScheduler::addUpdateEntry(tListEntry** ppList, CCObject* pTarget, int nPriority,
                                 bool bPaused, bool bOrdered) {
    tListEntry* entry = static_cast<tListEntry*>(m_pPools->listEntries.allocate());
    tHashUpdateEntry* pHashElement = static_cast<tHashUpdateEntry*>(m_pPools->updateEntries.allocate());
    if (!entry || !pHashElement) {  // all or nothing
        if (entry) m_pPools->listEntries.release(entry);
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
    m_pPools->listEntries.release(pElement->entry);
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
        timerListRemoveAll(&pElement->timers);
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
}

void CCScheduler::removeAllWithMinPriority(int nMinPriority) {
    // Every timer; each element's update entry is left to the rules below.
    for (tHashTimerEntry *pElement = m_pTimerElements, *pNext = nullptr; pElement; pElement = pNext) {
        pNext = pElement->next;
        if (pElement->timers.num == 0) continue;  // already waiting for removal
        salvageCurrentTimer(pElement);
        timerListRemoveAll(&pElement->timers);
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
    // A timer's fields may straddle two cache lines: both are fetched (as addresses
    // only, so a stale slot of an element left without timers is harmless).
    const int kLookahead = 4;
    const uintptr_t kCacheLine = 64;
    tHashTimerEntry* pAhead = m_pTimerElements;
    for (int i = 0; i < kLookahead && pAhead; ++i) pAhead = pAhead->next;
    for (tHashTimerEntry* pElement = m_pTimerElements; pElement;) {
        if (pAhead) {
            uintptr_t timer = reinterpret_cast<uintptr_t>(pAhead->timers.arr[0]);
            __builtin_prefetch(reinterpret_cast<const void*>(timer));
            __builtin_prefetch(reinterpret_cast<const void*>(timer + kCacheLine));
            __builtin_prefetch(pAhead->target);
            pAhead = pAhead->next;
        }
        m_pCurrentTarget = pElement;
        m_bCurrentTargetSalvaged = false;
        if (!pElement->paused) {
            for (pElement->timerIndex = 0; pElement->timerIndex < pElement->timers.num;
                 ++pElement->timerIndex) {
                pElement->currentTimer = pElement->timers.arr[pElement->timerIndex];
                pElement->currentTimerSalvaged = false;
                pElement->currentTimer->update(dt);
                if (pElement->currentTimerSalvaged) pElement->currentTimer->release();
                pElement->currentTimer = nullptr;
            }
        }
        // The successor is read after the step: elements emptied meanwhile are only
        // queued, so the chain stays intact.
        tHashTimerEntry* pNext = pElement->next;
        if (m_bCurrentTargetSalvaged && pElement->timers.num == 0) {
            // Its target's destructor may schedule anew, and a new element may reuse
            // this one's storage: it must not pass for the element being stepped.
            m_pCurrentTarget = nullptr;
            removeHashElement(pElement);
        }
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

    finishPass();
}

void CCScheduler::finishPass() {
    // Removing a marked entry may release its target, whose destructor may unschedule
    // more: those are only marked while the pass is still locked.
    while (m_bUpdatesMarked) {
        m_bUpdatesMarked = false;
        tListEntry *entry, *tmp;
        for (tListEntry* pList : {m_pUpdatesNegList, m_pUpdates0List, m_pUpdatesPosList}) {
            DL_FOREACH_SAFE(pList, entry, tmp) {
                if (entry->markedForDeletion) removeUpdateFromHash(entry);
            }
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

// The scheduler: once per drawn frame it runs the per-frame updates of registered
// targets in priority order, their timers (CCTimer) and the functions the scripts
// scheduled. Registrations and removals made from inside a callback are safe.
#pragma once

#include "base/CCObject.h"

namespace e2d {

class CCArray;
class CCScheduler;

// A timer callback: a member function of the target taking the elapsed seconds.
typedef void (CCObject::*SEL_SCHEDULE)(float);
#define schedule_selector(_SELECTOR) (::e2d::SEL_SCHEDULE)(&_SELECTOR)

// Repeat count meaning "until unscheduled".
constexpr unsigned int kCCRepeatForever = 0xFFFFFFFEu;
// Priority of the system's own updates (the action manager); runs before all others.
constexpr int kCCPrioritySystem = -2147483647 - 1;
// Lowest priority left for everything else.
constexpr int kCCPriorityNonSystemMin = kCCPrioritySystem + 1;

// One timed callback of one target, or of a script handler. Aligned to a cache line,
// with the fields a frame's step reads in the first one.
class alignas(64) CCTimer : public CCObject {
public:
    CCTimer();
    // Hands the script handler back to the current script engine, if any.
    ~CCTimer() override;

    // Autoreleased; every frame, forever.
    static CCTimer* timerWithTarget(CCObject* pTarget, SEL_SCHEDULE pfnSelector);
    // Autoreleased; every fSeconds, forever.
    static CCTimer* timerWithTarget(CCObject* pTarget, SEL_SCHEDULE pfnSelector, float fSeconds);
    // Autoreleased; a script timer: no target, every fSeconds.
    static CCTimer* timerWithScriptHandler(int nHandler, float fSeconds);

    bool initWithTarget(CCObject* pTarget, SEL_SCHEDULE pfnSelector);
    // nRepeat extra firings after the first (kCCRepeatForever: no limit); fDelay
    // seconds before the first.
    bool initWithTarget(CCObject* pTarget, SEL_SCHEDULE pfnSelector, float fSeconds, unsigned int nRepeat,
                        float fDelay);
    bool initWithScriptHandler(int nHandler, float fSeconds);

    float getInterval() const { return m_fInterval; }
    void setInterval(float fInterval) { m_fInterval = fInterval; }
    SEL_SCHEDULE getSelector() const { return m_pfnSelector; }
    int getScriptHandler() const { return m_nScriptHandler; }
    CCObject* getTarget() const { return m_pTarget; }

    // Adds dt and fires when due; a timer whose repeats are spent asks the
    // director's scheduler to remove it. Inline: it runs for every timer on every frame.
    void update(float dt) final;

private:
    friend class CCScheduler;
    // Whether update may take its short path (see m_bSteady), given the current state.
    bool isSteady() const {
        return m_fElapsed != -1 && m_bRunForever && !m_bUseDelay && m_pTarget && m_pfnSelector && !m_nScriptHandler;
    }
    // Calls the selector and then the script handler with the elapsed time.
    void fire() {
        if (m_pTarget && m_pfnSelector) (m_pTarget->*m_pfnSelector)(m_fElapsed);
        if (m_nScriptHandler) fireScriptHandler();
    }
    void fireScriptHandler();
    // update for a timer that is not steady: its first update, a pending delay or a
    // limited repeat count.
    void updateUnsteady(float dt);
    // The delayed-first-firing and limited-repeat cases of update.
    void updateCounted();

    // Read by every step.
    CCObject* m_pTarget;  // not retained; null for a script timer
    SEL_SCHEDULE m_pfnSelector;
    float m_fElapsed;  // -1 before the first update
    float m_fInterval;
    int m_nScriptHandler;  // 0 = none
    bool m_bRunForever;
    bool m_bUseDelay;  // the first delay is still pending
    // Updated before, repeating forever, no delay pending, a target's selector and no
    // script handler: update's short path.
    bool m_bSteady;
    // Read only by counted or delayed timers.
    unsigned int m_uTimesExecuted;
    unsigned int m_uRepeat;  // extra firings after the first
    float m_fDelay;
};

struct _listEntry;
struct _hashUpdateEntry;
struct _hashSelectorEntry;
struct _timerKey;
struct SchedulerPools;
class CCSchedulerPool;

class CCScheduler : public CCObject {
public:
    CCScheduler();
    // Unschedules everything and releases the script entries.
    ~CCScheduler() override;
    CCScheduler(const CCScheduler&) = delete;
    CCScheduler& operator=(const CCScheduler&) = delete;

    float getTimeScale() const { return m_fTimeScale; }
    // Multiplies every delta; 1 is normal speed.
    void setTimeScale(float fTimeScale) { m_fTimeScale = fTimeScale; }

    // One frame: updates, then timers, then script functions.
    void update(float dt) override;

    // A timer for the target's selector. Scheduling a selector that is already
    // scheduled for the target only changes its interval.
    void scheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget, float fInterval, unsigned int repeat,
                          float delay, bool bPaused);
    // Repeats forever, no delay.
    void scheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget, float fInterval, bool bPaused);
    void unscheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget);

    // The target's update(dt) every frame; lower priorities run first, equal ones in
    // registration order. A target has at most one entry.
    void scheduleUpdateForTarget(CCObject* pTarget, int nPriority, bool bPaused);
    // Deferred to the end of the pass while a pass runs.
    void unscheduleUpdateForTarget(const CCObject* pTarget);

    // Every timer and the update entry of the target.
    void unscheduleAllForTarget(CCObject* pTarget);
    // Every timer, the update entries of priority >= nMinPriority and all script functions.
    void unscheduleAllWithMinPriority(int nMinPriority);
    void unscheduleAll();

    // A script function every fInterval seconds; returns its entry id.
    unsigned int scheduleScriptFunc(unsigned int nHandler, float fInterval, bool bPaused);
    // Removed at the next update; an unknown id changes nothing.
    void unscheduleScriptEntry(unsigned int uScheduleScriptEntryID);

    void pauseTarget(CCObject* pTarget);
    void resumeTarget(CCObject* pTarget);
    bool isTargetPaused(CCObject* pTarget);

private:
    typedef struct _listEntry tListEntry;
    typedef struct _hashUpdateEntry tHashUpdateEntry;
    typedef struct _hashSelectorEntry tHashTimerEntry;
    typedef struct _timerKey tTimerKey;

    tHashTimerEntry* findTimerElement(const CCObject* pTarget);
    void removeHashElement(tHashTimerEntry* pElement);
    // Keeps the timer being stepped alive when it is removed during its own step.
    void salvageCurrentTimer(tHashTimerEntry* pElement);
    void removeUpdateFromHash(tListEntry* entry);
    // The pool holding the entries of the given priority list.
    CCSchedulerPool& listEntryPool(tListEntry** ppList);
    // A new update entry in the list and the update hash: before the first entry of
    // greater priority when ordered, else at the end.
    void addUpdateEntry(tListEntry** ppList, CCObject* pTarget, int nPriority, bool bPaused, bool bOrdered);
    // Removes (or, during a pass, queues) an element that has no timers left.
    void dropEmptyTimerElement(tHashTimerEntry* pElement);
    void updateTargets(tListEntry* pList, float dt);
    void updateTimers(float dt);
    void updateScriptEntries(float dt);
    // Removes the queued timer elements that are still empty, oldest first.
    void sweepDeferredRemovals();
    // Removes the marked update entries, list by list.
    void removeMarkedUpdates();
    // Ends a pass: removes the emptied timer elements, then the marked update entries.
    void finishPass();
    void removeAllWithMinPriority(int nMinPriority);

    float m_fTimeScale;
    tListEntry* m_pUpdatesNegList;  // priority < 0, ascending
    tListEntry* m_pUpdates0List;    // priority 0, registration order
    tListEntry* m_pUpdatesPosList;  // priority > 0, ascending
    tHashUpdateEntry* m_pHashForUpdates;
    tTimerKey* m_pHashForTimers;        // finds a target's element
    tHashTimerEntry* m_pTimerElements;  // the same elements in insertion order
    tHashTimerEntry* m_pCurrentTarget;
    bool m_bCurrentTargetSalvaged;
    // The timer being stepped and its index in m_pCurrentTarget's list; the index
    // moves back when that timer or an earlier one of the element is removed.
    CCTimer* m_pCurrentTimer;
    int m_nTimerIndex;
    bool m_bCurrentTimerSalvaged;  // unscheduled during its step: retained until it returns
    bool m_bUpdateHashLocked;  // a pass is running
    bool m_bUpdatesMarked;     // an update entry was marked during this pass
    CCArray* m_pScriptHandlerEntries;
    // Timer elements emptied during a pass by a callback of another element; freed
    // at the end of the pass so that the walk over the elements stays valid.
    tTimerKey* m_pEmptiedDuringPass;  // oldest first
    tTimerKey** m_ppEmptiedTail;      // the link where the next one goes
    SchedulerPools* m_pPools;         // storage of the entries above
};

inline void CCTimer::update(float dt) {
    if (m_bSteady) {
        m_fElapsed += dt;
        if (m_fElapsed >= m_fInterval) {
            (m_pTarget->*m_pfnSelector)(m_fElapsed);  // steady: a target's selector, no script handler
            m_fElapsed = 0;
        } else if (m_fElapsed == -1) {
            m_bSteady = false;  // reads as never updated, as it would on the long path
        }
        return;
    }
    updateUnsteady(dt);
}

}  // namespace e2d

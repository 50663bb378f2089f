// The scheduler: once per drawn frame it runs the per-frame updates of registered
// targets in priority order, their timers and the functions the scripts
// scheduled. Registrations and removals made from inside a callback are safe.
#pragma once

#include "base/CCObject.h"
#include "director/CCTimerCountdown.h"

namespace e2d {

class CCArray;
class CCScheduler;

// A timer callback: a member function of the target taking the elapsed seconds.
typedef void (CCObject::*SEL_SCHEDULE)(float);
#define schedule_selector(_SELECTOR) (::e2d::SEL_SCHEDULE)(&_SELECTOR)

// Priority of the system's own updates (the action manager); runs before all others.
constexpr int kCCPrioritySystem = -2147483647 - 1;
// Lowest priority left for everything else.
constexpr int kCCPriorityNonSystemMin = kCCPrioritySystem + 1;

// One timed callback of a target or of a script handler, standing alone: the script
// entries' timers. The scheduler keeps its targets' timers in its own slots, under the
// same countdown rules.
class CCTimer : public CCObject {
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

    float getInterval() const { return m_count.interval; }
    void setInterval(float fInterval) { m_count.interval = fInterval; }
    SEL_SCHEDULE getSelector() const { return m_pfnSelector; }
    int getScriptHandler() const { return m_nScriptHandler; }
    CCObject* getTarget() const { return m_pTarget; }

    // Adds dt and fires when due; a timer whose repeats are spent asks the
    // director's scheduler to remove it.
    void update(float dt) final;

private:
    // Calls the selector and then the script handler with the elapsed time.
    void fire();

    CCObject* m_pTarget;  // not retained; null for a script timer
    SEL_SCHEDULE m_pfnSelector;
    int m_nScriptHandler;  // 0 = none
    CCTimerCountdown m_count;
};

struct _listEntry;
struct _hashUpdateEntry;
struct _hashSelectorEntry;
struct _timerKey;
struct _timerSlot;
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
    // A new timer slot at the end of the element's run.
    bool insertTimerSlot(tHashTimerEntry* pElement, SEL_SCHEDULE pfnSelector, float fInterval, unsigned int repeat,
                         float delay);
    // Leaves a hole in the element's run; the timer being stepped is first copied
    // aside, so its step ends on the copy.
    void removeTimerSlot(tHashTimerEntry* pElement, unsigned int uSlot);
    void removeAllTimerSlots(tHashTimerEntry* pElement);
    void setTimersPaused(tHashTimerEntry* pElement, bool bPaused);
    // Closes the holes; only outside the timer walk.
    void compactTimerSlots();
    // One step of the timer in the walk's slot.
    void stepTimerSlot(float dt);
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
    // The timer walk's slot; it moves on with the slot when one is inserted before it.
    unsigned int m_uWalkSlot;
    unsigned int m_uSlotHoles;     // removed timers not yet compacted away
    bool m_bWalkingTimers;
    bool m_bStepping;              // the walk's slot is being stepped
    bool m_bCurrentTimerSalvaged;  // unscheduled during its step: its step ends on a copy
    bool m_bUpdateHashLocked;  // a pass is running
    bool m_bUpdatesMarked;     // an update entry was marked during this pass
    CCArray* m_pScriptHandlerEntries;
    // Timer elements emptied during a pass by a callback of another element; freed
    // at the end of the pass so that the walk over the elements stays valid.
    tTimerKey* m_pEmptiedDuringPass;  // oldest first
    tTimerKey** m_ppEmptiedTail;      // the link where the next one goes
    SchedulerPools* m_pPools;         // storage of the entries above
};

}  // namespace e2d

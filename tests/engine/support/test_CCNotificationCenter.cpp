// Notification centre: de-duplication, sender filters, script and selector
// observers, and observers changing the list while a post runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "director/RecordingScriptEngine.h"
#include "support/CCNotificationCenter.h"

using e2d::CCNotificationCenter;
using e2d::CCObject;

namespace {

// Logs "name<-sender tag" for each notification it receives.
class Listener : public CCObject {
public:
    Listener(const std::string& strName, std::vector<std::string>* pLog) : m_strName(strName), m_pLog(pLog) {}
    // Resolves the sender with dynamic_cast, so a null sender or one that is not a Listener is
    // logged as "null". The hook runs only after the log entry is pushed, so a hook that changes
    // the observer list cannot hide this call from the log.
    void onNote(CCObject* sender) {
        Listener* from = dynamic_cast<Listener*>(sender);
        m_pLog->push_back(m_strName + "<-" + (from ? from->m_strName : std::string("null")));
        if (m_onNote) m_onNote();
    }
    std::string m_strName;
    std::vector<std::string>* m_pLog;
    // Optional per-listener hook, empty unless a test sets it; onNote tests it before calling, so
    // most listeners only log.
    std::function<void()> m_onNote;
};

// Each test gets its own centre, apart from the shared one. The m_pEngine recorder the tests read
// comes from ScriptRecordingTest.
class NotificationCenterTest : public e2dtest::ScriptRecordingTest {
protected:
    void SetUp() override {
        ScriptRecordingTest::SetUp();
        m_pCenter = new CCNotificationCenter();
    }
    void TearDown() override {
        // The centre is released before the listeners, so every listener is still alive while the
        // centre goes away; the fixture owns one reference to each listener.
        m_pCenter->release();
        for (Listener* l : m_vecListeners) l->release();
        // Purged here because SharedCentreIsCreatedOnceAndPurged creates the shared centre, and it
        // must not carry observers into later tests.
        CCNotificationCenter::purgeNotificationCenter();
        ScriptRecordingTest::TearDown();
    }
    // Every listener is kept in m_vecListeners for release in TearDown, so tests never release the
    // listeners they create.
    Listener* listener(const std::string& name) {
        m_vecListeners.push_back(new Listener(name, &m_log));
        return m_vecListeners.back();
    }
    // A null filter means the observer accepts notifications from any sender.
    void observe(Listener* l, const char* name, CCObject* filter = nullptr) {
        m_pCenter->addObserver(l, callfuncO_selector(Listener::onNote), name, filter);
    }
    // Swapping with an empty vector hands back the entries and clears m_log, so each check sees
    // only the calls made since the previous take.
    std::vector<std::string> takeLog() {
        std::vector<std::string> out;
        out.swap(m_log);
        return out;
    }

    CCNotificationCenter* m_pCenter = nullptr;
    std::vector<std::string> m_log;
    std::vector<Listener*> m_vecListeners;
};

using Log = std::vector<std::string>;

}  // namespace

// The second registration of a with "ready" is dropped, so handler 11 stays and 22 is never
// stored. The posted "ready" reaches a and b once each, which is two engine entries; "Ready" does
// not match. The removal count is 3: a holds "ready" and "Ready", and b holds "ready".
TEST_F(NotificationCenterTest, SameTargetAndNameIsRegisteredOnce) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    m_pCenter->registerScriptObserver(a, 11, "ready");
    m_pCenter->registerScriptObserver(a, 22, "ready");
    m_pCenter->registerScriptObserver(b, 33, "ready");
    m_pCenter->registerScriptObserver(a, 44, "Ready");  // names are case-sensitive
    EXPECT_EQ(11, m_pCenter->getObserverHandlerByName("ready"));
    EXPECT_EQ(44, m_pCenter->getObserverHandlerByName("Ready"));
    m_pCenter->postNotification("ready");
    EXPECT_EQ((Log{"ready", "ready"}), m_pEngine->m_vecNotifications);
    EXPECT_EQ(3, m_pCenter->removeAllObservers(a) + m_pCenter->removeAllObservers(b));
}

TEST_F(NotificationCenterTest, ObjectFilterAndTheObjectPassed) {
    Listener* watcher = listener("w");
    Listener* open = listener("o");
    Listener* x = listener("x");
    Listener* y = listener("y");
    // The watcher only takes "hit" notifications whose sender is x.
    observe(watcher, "hit", x);
    observe(open, "hit");
    struct Case {
        CCObject* sender;
        Log calls;
    } cases[] = {
        {nullptr, {"w<-x", "o<-null"}},  // a null sender passes the observer's own object
        {x, {"w<-x", "o<-x"}},
        {y, {"o<-y"}},
    };
    // Trace of the null-sender row: the watcher is handed its own filter object x, so it logs
    // w<-x, while the open observer has no object and logs o<-null. With sender y only the open
    // observer passes.
    for (const Case& c : cases) {
        m_pCenter->postNotification("hit", c.sender);
        EXPECT_EQ(c.calls, takeLog());
    }
    // An unregistered name and a null name each deliver nothing.
    m_pCenter->postNotification("miss", x);
    m_pCenter->postNotification(nullptr);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(NotificationCenterTest, ObserversChangingTheListDuringAPostDoNotChangeThatPost) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    Listener* c = listener("c");
    Listener* late = listener("late");
    for (Listener* l : {a, b, c}) observe(l, "tick");
    // During the first post a removes itself and adds late, and b removes c, yet that post still
    // reaches a, b and c and not late. The second post sees the changed list, with a and c gone
    // and late added at the end, so it reaches b and then late.
    a->m_onNote = [&] {
        m_pCenter->removeObserver(a, "tick");  // itself
        observe(late, "tick");
    };
    b->m_onNote = [&] { m_pCenter->removeAllObservers(c); };
    m_pCenter->postNotification("tick");
    EXPECT_EQ((Log{"a<-null", "b<-null", "c<-null"}), takeLog());
    m_pCenter->postNotification("tick");
    EXPECT_EQ((Log{"b<-null", "late<-null"}), takeLog());
}

TEST_F(NotificationCenterTest, ScriptObserverRemovingItselfDoesNotSkipOthers) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    m_pCenter->registerScriptObserver(a, 5, "evt");
    m_pCenter->registerScriptObserver(b, 6, "evt");
    observe(listener("plain"), "evt");
    int calls = 0;
    // The engine callback runs once for each script observer reached. The first call comes for a,
    // which unregisters itself. calls reaching 2 shows that b was still reached in the same post.
    // The second post reaches only b, which makes 3, and b's handler 6 is what the name lookup
    // then finds.
    m_pEngine->m_onNotification = [&](const char*) {
        if (++calls == 1) m_pCenter->unregisterScriptObserver(a, "evt");
    };
    // Unregistering under a name b never used leaves b's "evt" entry in place.
    m_pCenter->unregisterScriptObserver(b, "other");  // another name: b stays
    m_pCenter->postNotification("evt");
    EXPECT_EQ(2, calls);
    // The selector observer is reached once per post regardless of the script observers' changes.
    EXPECT_EQ((Log{"plain<-null"}), takeLog());
    m_pCenter->postNotification("evt");
    EXPECT_EQ(3, calls);
    EXPECT_EQ((Log{"plain<-null"}), takeLog());
    EXPECT_EQ(6, m_pCenter->getObserverHandlerByName("evt"));
}

// The lookup answers -1 when no observer matches, including an empty or null name, and 0 for a
// name held only by a selector observer with no script handler.
TEST_F(NotificationCenterTest, HandlerLookupByName) {
    EXPECT_EQ(-1, m_pCenter->getObserverHandlerByName("x"));  // no observers at all
    m_pCenter->registerScriptObserver(listener("a"), 7, "x");
    observe(listener("b"), "y");
    struct {
        const char* name;
        int handler;
    } cases[] = {
        {"x", 7}, {"y", 0}, {"z", -1}, {"", -1}, {nullptr, -1},
    };
    for (auto& c : cases) EXPECT_EQ(c.handler, m_pCenter->getObserverHandlerByName(c.name));
}

// Repeated calls return one instance. After a purge the next call yields a centre with no trace of
// the "n" observer, so the lookup answers -1.
TEST_F(NotificationCenterTest, SharedCentreIsCreatedOnceAndPurged) {
    CCNotificationCenter* shared = CCNotificationCenter::sharedNotificationCenter();
    EXPECT_EQ(shared, CCNotificationCenter::sharedNotificationCenter());
    shared->registerScriptObserver(listener("a"), 3, "n");
    CCNotificationCenter::purgeNotificationCenter();
    EXPECT_EQ(-1, CCNotificationCenter::sharedNotificationCenter()->getObserverHandlerByName("n"));
}

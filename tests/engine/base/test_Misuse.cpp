// Misuse of objects and containers (nulls, indexes out of range, keys of the
// wrong kind, a release too many): one CCLog line per call, and the call survives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineLogCapture.h"
#include "NullScriptEngine.h"
#include "ObjectProbe.h"
#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCSet.h"
#include "base/CCString.h"
#include "base/ccCArray.h"
#include "script/CCScriptSupport.h"

using namespace e2d;
using e2dtest::Probe;

namespace {

class MisuseTest : public e2dtest::PoolTest {
public:  // the case table reaches the helpers through the fixture pointer
    // Runs the call with standard output captured and answers the lines written.
    static std::vector<std::string> linesOf(const std::function<void()>& call) {
        // The capture is created before the call, so every line the call writes is collected, and
        // TakeLines is read while the capture is still alive.
        rztest::StdoutCapture oOut;
        call();
        return oOut.TakeLines();
    }

    // An autoreleased array holding m_a, m_b in that order.
    CCArray* pair() { return CCArray::create(&m_a, &m_b, nullptr); }
    // Gives an autoreleased dictionary whose key kind is already decided as text, with m_a under
    // "k".
    CCDictionary* textDict() {
        CCDictionary* pDict = CCDictionary::create();
        pDict->setObject(&m_a, "k");
        return pDict;
    }
    // Gives an autoreleased dictionary whose key kind is already decided as integer, with m_a
    // under 1.
    CCDictionary* intDict() {
        CCDictionary* pDict = CCDictionary::create();
        pDict->setObject(&m_a, 1);
        return pDict;
    }

    // These are plain members, not heap objects, so each starts at a reference count of 1. Each
    // case checks for 1 again after drain(), which shows the containers gave back every reference
    // they took.
    CCObject m_a, m_b;  // outlive the pool drain in TearDown
};

// One row of a case table: the single log line a call must write, and the call itself, which
// reaches the fixture's helpers and members through the pointer.
struct MisuseCase {
    const char* pszLine;  // the one line expected, without "Engine: " and newline
    std::function<void(MisuseTest*)> call;
};

// Each row misuses a CCArray or a raw ccCArray once. The loop below checks for exactly one log
// line per row, and that reference counts are unchanged after the pool drain.
TEST_F(MisuseTest, ArrayMisuseIsReportedOnceAndIgnored) {
    // The ASSERT_EQ returns only from this lambda, so a wrong count skips the two element checks
    // but lets the case go on.
    auto expectPairIntact = [this](CCArray* pArray) {
        ASSERT_EQ(2u, pArray->count());
        EXPECT_EQ(&m_a, pArray->objectAtIndex(0));
        EXPECT_EQ(&m_b, pArray->objectAtIndex(1));
    };
    // A second live object, used as the non-null argument of the refused insert and replace calls;
    // its count is checked after every case as well.
    CCObject o;
    const MisuseCase kCases[] = {
        {"ccArrayAppendObjectWithResize: null object ignored",
         [&](MisuseTest* t) {
             CCArray* p = t->pair();
             p->addObject(nullptr);
             expectPairIntact(p);
             // pair() is built from two objects and the test expects capacity 2 here, so the
             // refused null must not trigger the append's resize.
             EXPECT_EQ(2u, p->capacity());  // no growth for a refused object
         }},
        {"ccArrayInsertObjectAtIndex: null object ignored",
         [&](MisuseTest* t) { t->pair()->insertObject(nullptr, 0); }},
        {"ccArrayInsertObjectAtIndex: index 3 out of range (count 2)",
         [&](MisuseTest* t) {
             CCArray* p = t->pair();
             // Index 3 lies beyond count 2, so the insert is refused and the pair keeps its order.
             p->insertObject(&o, 3);
             expectPairIntact(p);
         }},
        {"CCArray::objectAtIndex: index 2 out of range (count 2)",
         [&](MisuseTest* t) { EXPECT_EQ(nullptr, t->pair()->objectAtIndex(2)); }},
        {"ccArrayRemoveObjectAtIndex: index 7 out of range (count 2)",
         [&](MisuseTest* t) {
             CCArray* p = t->pair();
             p->removeObjectAtIndex(7);
             expectPairIntact(p);
         }},
        {"ccArrayFastRemoveObjectAtIndex: index 2 out of range (count 2)",
         [&](MisuseTest* t) {
             CCArray* p = t->pair();
             p->fastRemoveObjectAtIndex(2);
             expectPairIntact(p);
         }},
        {"ccArraySwapObjectsAtIndexes: index 9 out of range (count 2)",
         [&](MisuseTest* t) {
             CCArray* p = t->pair();
             // Only the second index is out of range; the expected line names that index (9).
             p->exchangeObjectAtIndex(0, 9);
             expectPairIntact(p);
         }},
        {"CCArray::replaceObjectAtIndex: index 2 out of range (count 2)",
         [&](MisuseTest* t) {
             CCArray* p = t->pair();
             // The out-of-range replace must neither store o nor retain it; the loop checks o's
             // count afterwards.
             p->replaceObjectAtIndex(2, &o);
             expectPairIntact(p);
         }},
        {"CCArray::replaceObjectAtIndex: null object ignored",
         [&](MisuseTest* t) {
             CCArray* p = t->pair();
             // Replacing with null is refused before any element is released, so m_a stays at
             // index 0.
             p->replaceObjectAtIndex(0, nullptr);
             expectPairIntact(p);
         }},
        {"CCArray::removeLastObject: the array is empty", [&](MisuseTest*) { CCArray::create()->removeLastObject(); }},
        {"ccArrayAppendArrayWithResize: null object ignored",
         [&](MisuseTest* t) {
             CCArray* p = t->pair();
             // The two array-wide calls report a null argument with the same "null object ignored"
             // wording as single objects.
             p->addObjectsFromArray(nullptr);
             expectPairIntact(p);
         }},
        {"ccArrayRemoveArray: null object ignored",
         [&](MisuseTest* t) {
             CCArray* p = t->pair();
             p->removeObjectsInArray(nullptr);
             expectPairIntact(p);
         }},
        {"CCArray::isEqualToArray: null object ignored",
         [&](MisuseTest* t) { EXPECT_FALSE(t->pair()->isEqualToArray(nullptr)); }},
        {"CCArray::createWithArray: null object ignored",
         [&](MisuseTest*) { EXPECT_EQ(nullptr, CCArray::createWithArray(nullptr)); }},
        {"CCArray::initWithArray: null object ignored",
         [&](MisuseTest* t) {
             // Unlike the other refusals, this one still succeeds and empties the array: it
             // answers true and the count drops from 2 to 0. The loop's later retain count checks
             // show that both elements were given back.
             CCArray* p = t->pair();
             EXPECT_TRUE(p->initWithArray(nullptr));
             EXPECT_EQ(0u, p->count());
         }},
        {"ccCArrayInsertValueAtIndex: index 2 out of range (count 1)",
         [&](MisuseTest*) {
             // A raw C array with room for 4, not a CCObject, so it is freed by hand before the
             // case ends; num is its count.
             ccCArray* p = ccCArrayNew(4);
             ccCArrayAppendValue(p, &o);
             // This call has both a null value and a bad index, yet only one line is expected, and
             // it names the index (2 against count 1).
             ccCArrayInsertValueAtIndex(p, nullptr, 2);
             EXPECT_EQ(1u, p->num);
             ccCArrayFree(p);
         }},
        {"ccCArrayRemoveValueAtIndex: index 0 out of range (count 0)",
         [&](MisuseTest*) {
             ccCArray* p = ccCArrayNew(4);
             // Removing index 0 from an empty array is out of range (count 0) and leaves num at 0.
             ccCArrayRemoveValueAtIndex(p, 0);
             EXPECT_EQ(0u, p->num);
             ccCArrayFree(p);
         }},
    };
    // For each row, the captured output must be exactly one line, "Engine: " followed by the row's
    // text. Each expectation is tagged with the text, so a failure names its case.
    for (const MisuseCase& c : kCases) {
        EXPECT_EQ(std::vector<std::string>{std::string("Engine: ") + c.pszLine}, linesOf([&] { c.call(this); }))
            << c.pszLine;
        // Releases the autoreleased arrays the case made, so any reference they still hold on m_a,
        // m_b or o would show up in the counts below.
        drain();
        EXPECT_EQ(1u, m_a.retainCount()) << c.pszLine;  // nothing retained or released by the refused call
        EXPECT_EQ(1u, m_b.retainCount()) << c.pszLine;
        EXPECT_EQ(1u, o.retainCount()) << c.pszLine;
    }
}

TEST_F(MisuseTest, DictionaryAndSetMisuseIsReportedOnceAndIgnored) {
    // The valueForKey row expects the objectForKey line, so its key-kind check is reported under
    // objectForKey's name; it answers an empty string rather than null.
    const MisuseCase kCases[] = {
        {"CCDictionary::setObject: null object ignored",
         [](MisuseTest* t) {
             CCDictionary* p = t->textDict();
             // Setting null under a key that exists is refused, and the old value m_a stays under
             // "k".
             p->setObject(nullptr, "k");
             EXPECT_EQ(&t->m_a, p->objectForKey("k"));
         }},
        {"CCDictionary::setObject: null object ignored",
         [](MisuseTest*) {
             CCDictionary* p = CCDictionary::create();
             p->setObject(nullptr, 3);
             // The first setObject on a fresh dictionary would decide the key kind, but a refused
             // null leaves it unknown.
             EXPECT_EQ(CCDictionary::kCCDictUnknown, p->getDictType());  // the kind stays undecided
         }},
        {"CCDictionary::setObject: integer key 2 given to a text-keyed dictionary",
         [](MisuseTest* t) {
             CCDictionary* p = t->textDict();
             // An integer key on a text-keyed dictionary is refused, so the count stays 1 and m_b
             // is never retained.
             p->setObject(&t->m_b, 2);
             EXPECT_EQ(1u, p->count());
         }},
        {"CCDictionary::setObject: text key \"k\" given to an integer-keyed dictionary",
         [](MisuseTest* t) {
             CCDictionary* p = t->intDict();
             p->setObject(&t->m_b, "k");
             EXPECT_EQ(1u, p->count());
             // The refused text key also leaves the key kind as integer.
             EXPECT_EQ(CCDictionary::kCCDictInt, p->getDictType());
         }},
        {"CCDictionary::objectForKey: integer key 1 given to a text-keyed dictionary",
         [](MisuseTest* t) { EXPECT_EQ(nullptr, t->textDict()->objectForKey(1)); }},
        {"CCDictionary::objectForKey: text key \"1\" given to an integer-keyed dictionary",
         [](MisuseTest* t) { EXPECT_EQ(nullptr, t->intDict()->objectForKey("1")); }},
        {"CCDictionary::objectForKey: text key \"1\" given to an integer-keyed dictionary",
         [](MisuseTest* t) { EXPECT_EQ(0u, t->intDict()->valueForKey("1")->length()); }},
        {"CCDictionary::removeObjectForKey: integer key 0 given to a text-keyed dictionary",
         [](MisuseTest* t) {
             CCDictionary* p = t->textDict();
             p->removeObjectForKey(0);
             EXPECT_EQ(1u, p->count());
         }},
        {"CCDictionary::removeObjectForKey: text key \"1\" given to an integer-keyed dictionary",
         [](MisuseTest* t) {
             CCDictionary* p = t->intDict();
             p->removeObjectForKey("1");
             EXPECT_EQ(1u, p->count());
         }},
        {"CCDictionary::removeObjectsForKeys: text keys given to an integer-keyed dictionary",
         [](MisuseTest* t) {
             CCDictionary* p = t->intDict();
             // Both keys are of the wrong kind, yet the whole call writes a single line rather
             // than one per key.
             p->removeObjectsForKeys(CCArray::create(CCString::create("1"), CCString::create("2"), nullptr));
             EXPECT_EQ(1u, p->count());
         }},
        {"CCDictionary::removeObjectsForKeys: null object ignored",
         [](MisuseTest* t) { t->textDict()->removeObjectsForKeys(nullptr); }},
        {"CCDictionary::createWithDictionary: null object ignored",
         [](MisuseTest*) { EXPECT_EQ(nullptr, CCDictionary::createWithDictionary(nullptr)); }},
        {"CCDictionary::allKeysForObject: null object ignored",
         [](MisuseTest* t) { EXPECT_EQ(0u, t->textDict()->allKeysForObject(nullptr)->count()); }},
        {"CCSet::addObject: null object ignored",
         [](MisuseTest*) {
             // A stack set, so no pool is involved; count() is compared with a plain 0 because it
             // answers a signed value.
             CCSet oSet;
             oSet.addObject(nullptr);
             EXPECT_EQ(0, oSet.count());
         }},
    };
    // Same per-case check as the array table; no extra object is used here, so only m_a and m_b
    // are counted.
    for (const MisuseCase& c : kCases) {
        EXPECT_EQ(std::vector<std::string>{std::string("Engine: ") + c.pszLine}, linesOf([&] { c.call(this); }))
            << c.pszLine;
        drain();
        EXPECT_EQ(1u, m_a.retainCount()) << c.pszLine;
        EXPECT_EQ(1u, m_b.retainCount()) << c.pszLine;
    }
}

// A second release inside the destructor reaches an object whose count is already 0. The test
// expects one log line and a single destruction.
TEST_F(MisuseTest, ReleaseAtCountZeroIsReportedOnce) {
    // A destructor that gives up a reference again, as an owner holding itself would.
    struct SelfReleasing : Probe {
        using Probe::Probe;
        // This runs after the outer release has dropped the count to 0, so this release is the one
        // that gets reported.
        ~SelfReleasing() override { release(); }
    };
    std::vector<int> log;
    SelfReleasing* p = new SelfReleasing(3, &log);
    // The id is read before the release, since p is destroyed during the call.
    const unsigned int uID = p->m_uID;
    EXPECT_EQ(std::vector<std::string>{"Engine: CCObject::release: object " + std::to_string(uID) +
                                       " released at a reference count of 0"},
              linesOf([p] { p->release(); }));
    // Probe records its first constructor argument into log when it is destroyed, so {3} means
    // exactly one destruction in spite of the extra release.
    EXPECT_EQ(std::vector<int>({3}), log);  // destroyed once
}

TEST_F(MisuseTest, SettingTheScriptEngineAgainIsReportedAndKeepsIt) {
    CCScriptEngineManager* pManager = CCScriptEngineManager::sharedManager();
    // The manager is shared, so the engine set here is seen by any later code in the process until
    // it is removed at the end of this test.
    pManager->setScriptEngine(new e2dtest::NullScriptEngine());
    CCScriptEngineProtocol* pEngine = pManager->getScriptEngine();
    EXPECT_EQ(
        std::vector<std::string>{"Engine: CCScriptEngineManager::setScriptEngine: this script engine is already set"},
        linesOf([&] { pManager->setScriptEngine(pEngine); }));
    EXPECT_EQ(pEngine, pManager->getScriptEngine());
    // Removing the engine is ordinary use and writes nothing.
    EXPECT_TRUE(linesOf([&] { pManager->removeScriptEngine(); }).empty());
}

// The counterpart of the tables above: every call here has a documented answer, and the whole
// block must write no line at all.
TEST_F(MisuseTest, OrdinaryUseWritesNothing) {
    // Documented answers (missing keys, absent objects, an undecided dictionary)
    // are not misuse.
    EXPECT_TRUE(linesOf([this] {
                    CCArray* p = pair();
                    p->removeObject(&m_a);
                    // The second removal finds m_a absent; this counts as a quiet no-op, not
                    // misuse.
                    p->removeObject(&m_a);
                    // With count 1 after the removal, index 1 is the end of the array, so this is
                    // an append.
                    p->insertObject(&m_a, 1);
                    p->replaceObjectAtIndex(1, &m_b);
                    // A leading null ends the argument list at once, so create answers nullptr,
                    // and does so quietly.
                    EXPECT_EQ(nullptr, CCArray::create(nullptr, &m_a, nullptr));
                    // lastObject on an empty array answers null without a line, unlike
                    // removeLastObject above.
                    EXPECT_EQ(nullptr, CCArray::create()->lastObject());
                    CCDictionary* d = CCDictionary::create();
                    EXPECT_EQ(nullptr, d->objectForKey("k"));
                    // A dictionary whose key kind is undecided accepts lookups and removals with
                    // either kind of key.
                    EXPECT_EQ(nullptr, d->objectForKey(1));
                    d->removeObjectForKey(2);
                    d->setObject(&m_a, "k");
                    // Setting the same object under the same key again is ordinary replacement.
                    d->setObject(&m_a, "k");
                    d->removeObjectForKey("missing");
                    d->removeAllObjects();
                    EXPECT_EQ(nullptr, d->objectForKey("k"));
                    CCSet oSet;
                    oSet.removeObject(&m_a);
                }).empty());
}

}  // namespace

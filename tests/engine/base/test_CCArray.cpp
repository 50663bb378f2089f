// ccArray, ccCArray and CCArray: growth, ordering, retain/release rules.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ObjectProbe.h"
#include "base/CCArray.h"

using namespace e2d;
using e2dtest::Probe;

namespace {

// Built on PoolTest, so each test starts and ends with no pool manager.
class ArrayTest : public e2dtest::PoolTest {
protected:
    // An array holding n probes tagged 0..n-1; the array holds their only reference.
    CCArray* makeArray(int n) {
        CCArray* arr = new CCArray();
        for (int i = 0; i < n; ++i) {
            // new gives the probe one reference and addObject adds a second. The release below
            // leaves the array as sole owner, so the probe logs its tag as soon as the array drops
            // it.
            Probe* p = new Probe(i, &m_log);
            arr->addObject(p);
            p->release();
        }
        return arr;
    }
    static std::vector<int> tags(CCArray* arr) {
        std::vector<int> out;
        CCObject* obj = nullptr;
        CCARRAY_FOREACH(arr, obj) { out.push_back(static_cast<Probe*>(obj)->m_nTag); }
        return out;
    }
    std::vector<int> m_log;
};

// A default array has capacity 1, and each add that finds it full doubles it: 1, 2, 4, 4, 8.
// removeAllObjects keeps the capacity at 8 and gives back all five references to the stack object.
TEST_F(ArrayTest, CapacityStartsAtOneAndOnlyDoubles) {
    CCArray* arr = makeArray(0);
    EXPECT_EQ(0u, arr->count());
    EXPECT_EQ(1u, arr->capacity());
    const unsigned int expected[] = {1, 2, 4, 4, 8};
    CCObject o;
    for (unsigned int cap : expected) {
        arr->addObject(&o);
        EXPECT_EQ(cap, arr->capacity());
    }
    arr->removeAllObjects();
    EXPECT_EQ(8u, arr->capacity());
    EXPECT_EQ(1u, o.retainCount());
    arr->release();
}

// The capacity shrinks to the count but never below 1: {8, 0} gives 1, and {8, 3} gives 3.
TEST_F(ArrayTest, ReduceMemoryFootprintShrinksToCountOrOne) {
    struct Case {
        unsigned int capacity, fill, expected;
    };
    const Case cases[] = {{8, 0, 1}, {1, 0, 1}, {8, 3, 3}, {4, 4, 4}};
    CCObject o;
    for (const Case& c : cases) {
        CCArray* arr = new CCArray(c.capacity);
        for (unsigned int i = 0; i < c.fill; ++i) arr->addObject(&o);
        arr->reduceMemoryFootprint();
        EXPECT_EQ(c.expected, arr->capacity()) << c.capacity << "/" << c.fill;
        arr->release();
    }
}

TEST_F(ArrayTest, RemoveObjectTakesFirstOccurrenceOnly) {
    CCObject o;
    CCObject other;
    CCArray* arr = new CCArray();
    arr->addObject(&other);
    arr->addObject(&o);
    arr->addObject(&o);
    // One reference is o's own and two are the array's. Removing o takes only the copy at index 1,
    // and the one that was at index 2 moves down to index 1.
    EXPECT_EQ(3u, o.retainCount());
    arr->removeObject(&o);
    EXPECT_EQ(2u, o.retainCount());
    EXPECT_EQ(2u, arr->count());
    EXPECT_EQ(1u, arr->indexOfObject(&o));
    arr->release();
}

TEST_F(ArrayTest, NonReleasingRemovalHandsReferenceBack) {
    CCArray* arr = makeArray(3);
    Probe* p = static_cast<Probe*>(arr->objectAtIndex(1));
    // With false, the array does not release the object, so the caller now holds its only
    // reference and the probe is not destroyed.
    arr->removeObjectAtIndex(1, false);
    EXPECT_EQ(1u, p->retainCount());
    EXPECT_EQ(std::vector<int>({0, 2}), tags(arr));
    EXPECT_TRUE(m_log.empty());
    p->release();
    arr->release();
}

TEST_F(ArrayTest, RemoveAllReleasesLastFirstAndDestructorToo) {
    CCArray* arr = makeArray(3);
    arr->removeAllObjects();
    // Both removeAllObjects and the destructor release from the last element to the first, which
    // is why the log reads 2, 1, 0.
    EXPECT_EQ(std::vector<int>({2, 1, 0}), m_log);
    arr->release();
    m_log.clear();
    makeArray(3)->release();
    EXPECT_EQ(std::vector<int>({2, 1, 0}), m_log);
}

TEST_F(ArrayTest, ReplaceAlwaysReleasesTheReplacedObject) {
    CCArray* arr = makeArray(2);
    Probe* x = new Probe(9, &m_log);
    // Even with false, the replaced probe 0 is released and destroyed. x is retained, so its count
    // is its own 1 plus the array's 1, making 2.
    arr->replaceObjectAtIndex(0, x, false);
    EXPECT_EQ(std::vector<int>({0}), m_log);
    EXPECT_EQ(std::vector<int>({9, 1}), tags(arr));
    EXPECT_EQ(2u, x->retainCount());
    x->release();
    arr->release();
}

TEST_F(ArrayTest, ReorderingOperations) {
    struct Case {
        const char* name;
        int n;
        void (*op)(CCArray*);
        std::vector<int> expected;
    };
    // Insert at index count appends. fastRemoveObjectAtIndex moves the last element into the
    // emptied slot, so removing index 0 from 0..3 gives 3, 1, 2.
    const Case cases[] = {
        {"reverse 5", 5, [](CCArray* a) { a->reverseObjects(); }, {4, 3, 2, 1, 0}},
        {"reverse 4", 4, [](CCArray* a) { a->reverseObjects(); }, {3, 2, 1, 0}},
        {"reverse 1", 1, [](CCArray* a) { a->reverseObjects(); }, {0}},
        {"insert middle", 3, [](CCArray* a) { a->insertObject(a->objectAtIndex(2), 1); }, {0, 2, 1, 2}},
        {"insert end", 2, [](CCArray* a) { a->insertObject(a->objectAtIndex(0), 2); }, {0, 1, 0}},
        {"exchange objects",
         4,
         [](CCArray* a) { a->exchangeObject(a->objectAtIndex(0), a->objectAtIndex(3)); },
         {3, 1, 2, 0}},
        {"exchange indexes", 3, [](CCArray* a) { a->exchangeObjectAtIndex(0, 1); }, {1, 0, 2}},
        {"fast remove", 4, [](CCArray* a) { a->fastRemoveObjectAtIndex(0); }, {3, 1, 2}},
        {"remove last", 3, [](CCArray* a) { a->removeLastObject(); }, {0, 1}},
        {"remove at", 4, [](CCArray* a) { a->removeObjectAtIndex(1); }, {0, 2, 3}},
    };
    for (const Case& c : cases) {
        CCArray* arr = makeArray(c.n);
        c.op(arr);
        EXPECT_EQ(c.expected, tags(arr)) << c.name;
        arr->release();
    }
}

TEST_F(ArrayTest, RemoveObjectsInArrayRemovesOneOccurrencePerElement) {
    CCArray* arr = makeArray(3);
    CCObject* first = arr->objectAtIndex(0);
    arr->addObject(first);
    // minus holds probe 0 and probe 2. Each of its elements removes one occurrence, the first, so
    // 0, 1, 2, 0 becomes 1, 0.
    CCArray* minus = CCArray::create(first, arr->objectAtIndex(2), nullptr);
    arr->removeObjectsInArray(minus);
    EXPECT_EQ(std::vector<int>({1, 0}), tags(arr));
    arr->release();
}

TEST_F(ArrayTest, AppendingAnArrayToItselfDoublesIt) {
    CCArray* arr = makeArray(3);
    // Only the three elements present when the call starts are appended. The copy does not keep
    // going as the array grows.
    arr->addObjectsFromArray(arr);
    EXPECT_EQ(std::vector<int>({0, 1, 2, 0, 1, 2}), tags(arr));
    arr->release();
}

TEST_F(ArrayTest, LookupsOnEmptyAndOutOfRange) {
    CCArray* arr = CCArray::create();
    EXPECT_EQ(nullptr, arr->lastObject());
    EXPECT_EQ(nullptr, arr->randomObject());
    EXPECT_EQ(nullptr, arr->objectAtIndex(0));
    // CC_INVALID_INDEX is UINT_MAX, 4294967295.
    EXPECT_EQ(CC_INVALID_INDEX, arr->indexOfObject(arr));
    EXPECT_EQ(4294967295u, arr->indexOfObject(arr));
    EXPECT_FALSE(arr->containsObject(arr));
    arr->removeLastObject();  // ignored
    arr->removeObjectAtIndex(3);
    arr->addObject(nullptr);  // null is never stored
    EXPECT_EQ(0u, arr->count());
    // Indexes past the end change nothing.
    CCObject o;
    arr->insertObject(&o, 1);
    arr->replaceObjectAtIndex(0, &o);
    arr->exchangeObjectAtIndex(0, 5);
    arr->fastRemoveObjectAtIndex(2);
    EXPECT_EQ(0u, arr->count());
    // o's count is still 1, so none of these out-of-range calls kept a reference to it.
    EXPECT_EQ(1u, o.retainCount());
}

TEST_F(ArrayTest, RandomObjectStaysInRange) {
    CCArray* arr = makeArray(7);
    // Seeding makes the 200 draws repeat from run to run.
    std::srand(1);
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(arr->containsObject(arr->randomObject()));
    }
    arr->release();
}

TEST_F(ArrayTest, IsEqualToArrayComparesThisArraysLength) {
    CCArray* a = makeArray(2);
    CCArray* b = makeArray(3);
    // Only this array's length is compared, element by element with Probe::isEqual, which compares
    // tags. So a, with 2 elements, equals the first two of b, but b is longer than a and does not
    // match.
    EXPECT_TRUE(a->isEqualToArray(b));   // prefix
    EXPECT_FALSE(b->isEqualToArray(a));  // other shorter
    a->exchangeObjectAtIndex(0, 1);
    EXPECT_FALSE(a->isEqualToArray(b));
    a->release();
    b->release();
}

TEST_F(ArrayTest, CreateVariants) {
    CCObject o;
    // A leading null ends the list before any object is added, and create returns null.
    EXPECT_EQ(nullptr, CCArray::create(nullptr, &o, nullptr));
    CCArray* arr = CCArray::create(&o, &o, nullptr);
    EXPECT_EQ(2u, arr->count());
    EXPECT_EQ(1u, CCArray::createWithObject(&o)->count());
    EXPECT_EQ(5u, CCArray::createWithCapacity(5)->capacity());
    EXPECT_EQ(1u, CCArray::createWithCapacity(0)->capacity());
    // drain pops the pool that holds the autoreleased arrays, and releasing them gives back their
    // references to o.
    drain();
    EXPECT_EQ(1u, o.retainCount());
}

TEST_F(ArrayTest, DeepCopyCopiesEachElementOnce) {
    CCArray* arr = makeArray(2);
    CCArray* copy = static_cast<CCArray*>(arr->copy());
    // Each element is copied through copyWithZone, which adds 1000 to the tag. The copy is the
    // only owner of its probes, and its capacity equals the count.
    EXPECT_EQ(std::vector<int>({1000, 1001}), tags(copy));
    EXPECT_EQ(2u, copy->capacity());
    EXPECT_EQ(1u, copy->objectAtIndex(0)->retainCount());
    EXPECT_TRUE(arr->isEqualToArray(arr));
    copy->release();
    // Releasing the copy releases its elements last first, so the log reads 1001, 1000.
    EXPECT_EQ(std::vector<int>({1001, 1000}), m_log);
    // Elements that cannot be copied are left out.
    CCObject plain;
    arr->addObject(&plain);
    CCArray* partial = CCArray::createWithArray(arr);
    EXPECT_EQ(2u, partial->count());
    arr->release();
}

// The array grows whenever an append or insert leaves no free slot. From a capacity of 1, the
// first append makes it 2 and the second makes it 4. The fourth value fills 4, so the capacity
// becomes 8.
TEST(CArrayTest, AppendKeepsOneFreeSlot) {
    ccCArray* arr = ccCArrayNew(1);
    int values[4] = {};
    ccCArrayAppendValue(arr, &values[0]);
    EXPECT_EQ(2u, arr->max);
    ccCArrayAppendValue(arr, &values[1]);
    EXPECT_EQ(4u, arr->max);
    ccCArrayInsertValueAtIndex(arr, &values[2], 0);
    ccCArrayInsertValueAtIndex(arr, &values[3], 1);
    EXPECT_EQ(4u, arr->num);
    EXPECT_EQ(8u, arr->max);
    // Inserting at 0 and then at 1 puts both new values ahead of the two that were appended.
    const void* order[] = {&values[2], &values[3], &values[0], &values[1]};
    for (unsigned int i = 0; i < 4; ++i) EXPECT_EQ(order[i], arr->arr[i]);
    ccCArrayRemoveValue(arr, &values[3]);
    ccCArrayRemoveValue(arr, &values[3]);  // absent: nothing
    EXPECT_EQ(3u, arr->num);
    // Removing a value shifts the later values down, so values[0] moves from index 2 to index 1.
    EXPECT_EQ(&values[0], arr->arr[1]);
    EXPECT_TRUE(ccCArrayContainsValue(arr, &values[1]));
    ccCArrayRemoveAllValues(arr);
    EXPECT_FALSE(ccCArrayContainsValue(arr, &values[1]));
    ccCArrayFree(arr);
}

}  // namespace

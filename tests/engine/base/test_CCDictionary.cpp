// CCDictionary: key kinds, insertion order, replacement and copies.
#include <gtest/gtest.h>

#include "ObjectProbe.h"
#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "base/CCValue.h"

using namespace e2d;
using e2dtest::Probe;

namespace {

// Fixture for the dictionary tests; drain() and the m_a..m_d values come from here, and tests
// store these member objects so that retain counts can be read back after the dictionary has
// released them.
class DictionaryTest : public e2dtest::PoolTest {
protected:
    // Turns a key array into std::strings by casting each element to CCString, so it only fits
    // arrays taken from a string-keyed dictionary.
    static std::vector<std::string> textKeys(CCArray* keys) {
        std::vector<std::string> out;
        CCObject* obj = nullptr;
        CCARRAY_FOREACH(keys, obj) { out.push_back(static_cast<CCString*>(obj)->m_sString); }
        return out;
    }
    // Same as textKeys but for an int-keyed dictionary, whose key arrays hold CCInteger elements.
    static std::vector<int> intKeys(CCArray* keys) {
        std::vector<int> out;
        CCObject* obj = nullptr;
        CCARRAY_FOREACH(keys, obj) { out.push_back(static_cast<CCInteger*>(obj)->getValue()); }
        return out;
    }
    // Values outlive the pool drain in TearDown.
    CCObject m_a, m_b, m_c, m_d;
};

TEST_F(DictionaryTest, EmptyDictionaryAnswersNull) {
    CCDictionary* dict = CCDictionary::create();
    EXPECT_EQ(0u, dict->count());
    // An empty dictionary answers null from both key queries, whereas a non-empty one with no
    // matching value gives an empty array (see AllKeysForObjectListsEveryKeyHoldingIt).
    EXPECT_EQ(nullptr, dict->allKeys());
    EXPECT_EQ(nullptr, dict->allKeysForObject(dict));
    EXPECT_EQ(nullptr, dict->objectForKey("k"));
    EXPECT_EQ(nullptr, dict->objectForKey(1));
    // The key kind stays unknown until the first setObject fixes it.
    EXPECT_EQ(CCDictionary::kCCDictUnknown, dict->getDictType());
    // Removing from an empty dictionary must simply do nothing.
    dict->removeObjectForKey("k");
}

TEST_F(DictionaryTest, KeysListInInsertionOrderAndReplacementMovesLast) {
    CCDictionary* dict = CCDictionary::create();
    CCObject &a = m_a, &b = m_b, &c = m_c;
    dict->setObject(&a, "b");
    dict->setObject(&b, "a");
    dict->setObject(&c, "c");
    // Keys come back in insertion order, not sorted: "b" was added first, so it is listed first.
    EXPECT_EQ(std::vector<std::string>({"b", "a", "c"}), textKeys(dict->allKeys()));
    // The returned key array is sized to the entry count here: three keys, capacity 3.
    EXPECT_EQ(3u, dict->allKeys()->capacity());

    CCObject& d = m_d;
    // Replacing the value of "b" with a different object releases the old one and moves "b" to the
    // end of the order.
    dict->setObject(&d, "b");
    EXPECT_EQ(3u, dict->count());
    // a is back to 1, the fixture's own reference, so the dictionary dropped its reference to a.
    EXPECT_EQ(1u, a.retainCount());
    EXPECT_EQ(&d, dict->objectForKey("b"));
    EXPECT_EQ(std::vector<std::string>({"a", "c", "b"}), textKeys(dict->allKeys()));

    dict->setObject(&d, "b");  // same object: nothing
    // d counts the fixture's reference plus exactly one from the dictionary; setting the same
    // object again adds none.
    EXPECT_EQ(2u, d.retainCount());
    dict->removeAllObjects();
    EXPECT_EQ(1u, d.retainCount());
    // Clearing the entries keeps the key kind that was already fixed.
    EXPECT_EQ(CCDictionary::kCCDictStr, dict->getDictType());
}

TEST_F(DictionaryTest, ReplacingWithAnObjectOwnedByTheOldValueIsSafe) {
    std::vector<int> log;
    CCDictionary* dict = CCDictionary::create();
    CCDictionary* inner = new CCDictionary();
    Probe* p = new Probe(1, &log);
    // p goes from 1 to 2 references here, then back to 1 after the release below, so inner becomes
    // its only owner.
    inner->setObject(p, 0);
    p->release();
    dict->setObject(inner, "k");
    // Now the outer dictionary is the only owner of inner, so replacing "k" destroys inner and its
    // reference to p.
    inner->release();
    dict->setObject(p, "k");  // p lives on only through inner
    EXPECT_EQ(p, dict->objectForKey("k"));
    // p survived the replacement, so the dictionary retained the new value before releasing the
    // old one; releasing first would have destroyed p through inner.
    EXPECT_TRUE(log.empty());
    // The single remaining reference to p is the outer dictionary's.
    EXPECT_EQ(1u, p->retainCount());
    // Drained here, while the log the probe writes to still exists.
    drain();
    // The drain destroys the dictionary, which releases p, and only then is probe 1 logged.
    EXPECT_EQ(std::vector<int>({1}), log);
}

TEST_F(DictionaryTest, IntegerKeys) {
    CCDictionary* dict = CCDictionary::create();
    CCObject &a = m_a, &b = m_b;
    // The first int key fixes the kind as kCCDictInt.
    dict->setObject(&a, 7);
    dict->setObject(&b, -3);
    // The same object may sit under several keys, and 0 is an ordinary key.
    dict->setObject(&a, 0);
    EXPECT_EQ(CCDictionary::kCCDictInt, dict->getDictType());
    EXPECT_EQ(&b, dict->objectForKey(-3));
    EXPECT_EQ(nullptr, dict->objectForKey(8));
    EXPECT_EQ(std::vector<int>({7, -3, 0}), intKeys(dict->allKeys()));
    EXPECT_EQ(std::vector<int>({7, 0}), intKeys(dict->allKeysForObject(&a)));
    // The other key kind is neither found nor stored.
    EXPECT_EQ(nullptr, dict->objectForKey("7"));
    // A string key on an int-keyed dictionary is ignored, so the count stays 3.
    dict->setObject(&b, "x");
    EXPECT_EQ(3u, dict->count());
    dict->removeObjectForKey(7);
    // a keeps 2 references: the fixture's and the one for key 0 that still remains.
    EXPECT_EQ(2u, a.retainCount());
    EXPECT_EQ(2u, dict->count());
}

TEST_F(DictionaryTest, AllKeysForObjectListsEveryKeyHoldingIt) {
    CCDictionary* dict = CCDictionary::create();
    CCObject &a = m_a, &b = m_b;
    dict->setObject(&a, "x");
    dict->setObject(&b, "y");
    dict->setObject(&a, "z");
    // Every key holding a is listed in insertion order, skipping "y".
    EXPECT_EQ(std::vector<std::string>({"x", "z"}), textKeys(dict->allKeysForObject(&a)));
    CCObject& none = m_d;
    // With entries present but none holding this object, the result is an empty array, not null.
    CCArray* empty = dict->allKeysForObject(&none);
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(0u, empty->count());
}

TEST_F(DictionaryTest, ValueForKeyGivesStringsOnly) {
    CCDictionary* dict = CCDictionary::create();
    dict->setObject(CCString::create("v"), "s");
    dict->setObject(CCInteger::create(3), "i");
    // valueForKey returns the stored object only when it is a CCString.
    EXPECT_EQ("v", dict->valueForKey("s")->m_sString);
    for (const char* key : {"i", "missing"}) {
        // For a non-string value ("i" holds a CCInteger) and for a missing key alike, a non-null
        // empty string comes back.
        CCString* value = dict->valueForKey(key);
        ASSERT_NE(nullptr, value) << key;
        EXPECT_EQ(0u, value->length()) << key;
    }
}

TEST_F(DictionaryTest, LongKeysAreFoundAndReplacedByTheSameKey) {
    CCDictionary* dict = CCDictionary::create();
    // A 300-character key: 44 'p' followed by 256 'q'.
    const std::string longKey = std::string(44, 'p') + std::string(256, 'q');
    CCObject &a = m_a, &b = m_b;
    dict->setObject(&a, longKey);
    EXPECT_EQ(&a, dict->objectForKey(longKey));
    dict->setObject(&b, longKey);
    EXPECT_EQ(1u, dict->count());
    // Replacing under the same long key keeps one entry and releases a.
    EXPECT_EQ(1u, a.retainCount());
    EXPECT_EQ(&b, dict->objectForKey(longKey));
    // A different key that shares the last 256 characters is another key.
    EXPECT_EQ(nullptr, dict->objectForKey(longKey.substr(44)));
    // The listed key is the full 300 characters, not shortened.
    EXPECT_EQ(std::vector<std::string>({longKey}), textKeys(dict->allKeys()));
    dict->removeObjectForKey(longKey);
    EXPECT_EQ(0u, dict->count());
}

TEST_F(DictionaryTest, KeysAreExactBytes) {
    CCDictionary* dict = CCDictionary::create();
    CCObject &a = m_a, &b = m_b, &c = m_c;
    // The empty string is a valid key of its own.
    dict->setObject(&a, "");
    // A key with an embedded zero byte, three bytes long, is distinct from "a"; keys compare by
    // full length, not as C strings.
    dict->setObject(&b, std::string("a\0b", 3));
    dict->setObject(&c, "a");
    EXPECT_EQ(&a, dict->objectForKey(""));
    EXPECT_EQ(&b, dict->objectForKey(std::string("a\0b", 3)));
    EXPECT_EQ(&c, dict->objectForKey("a"));
    // Lookups are case-sensitive.
    EXPECT_EQ(nullptr, dict->objectForKey("A"));
}

TEST_F(DictionaryTest, RemoveObjectsForKeysUsesStringElements) {
    CCDictionary* dict = CCDictionary::create();
    CCObject& a = m_a;
    for (const char* key : {"a", "b", "c"}) dict->setObject(&a, key);
    // Only CCString elements act as keys: the CCInteger is skipped, and "zz", which matches
    // nothing, is ignored.
    dict->removeObjectsForKeys(CCArray::create(CCString::create("c"), CCInteger::create(1), CCString::create("a"),
                                               CCString::create("zz"), nullptr));
    EXPECT_EQ(std::vector<std::string>({"b"}), textKeys(dict->allKeys()));
}

TEST_F(DictionaryTest, ManyEntriesSurviveTableGrowth) {
    CCDictionary* dict = CCDictionary::create();
    CCObject& a = m_a;
    // Keys are multiples of 7919; the largest, 1999 * 7919 = 15830081, fits in an int.
    for (int i = 0; i < 2000; ++i) dict->setObject(&a, i * 7919);
    EXPECT_EQ(2000u, dict->count());
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(&a, dict->objectForKey(i * 7919)) << i;
    std::vector<int> keys = intKeys(dict->allKeys());
    // Insertion order survives however the table grows.
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(i * 7919, keys[i]);
    dict->removeAllObjects();
    // Clearing releases all 2000 dictionary references to a, leaving only the fixture's.
    EXPECT_EQ(1u, a.retainCount());
}

TEST_F(DictionaryTest, DeepCopyKeepsOrderAndKind) {
    std::vector<int> log;
    CCDictionary* dict = CCDictionary::create();
    for (int i = 0; i < 3; ++i) {
        Probe* p = new Probe(i, &log);
        // Probe i is stored under 'c' - i, giving keys "c", "b", "a" with tags 0, 1, 2.
        dict->setObject(p, std::string(1, static_cast<char>('c' - i)));
        p->release();
    }
    CCDictionary* copy = CCDictionary::createWithDictionary(dict);
    EXPECT_EQ(std::vector<std::string>({"c", "b", "a"}), textKeys(copy->allKeys()));
    // The value under "b" has tag 1 in the source, so tag 1001 shows the copy holds a copied
    // value, not the same object.
    EXPECT_EQ(1001, static_cast<Probe*>(copy->objectForKey("b"))->m_nTag);
    // The copied value is referenced only by the copied dictionary.
    EXPECT_EQ(1u, copy->objectForKey("b")->retainCount());

    // copy() on an empty dictionary returns one the caller must release, and its key kind stays
    // unknown.
    CCDictionary* empty = static_cast<CCDictionary*>(CCDictionary::create()->copy());
    EXPECT_EQ(CCDictionary::kCCDictUnknown, empty->getDictType());
    empty->release();
    drain();
    // Six probes are destroyed: three originals and three copies, once both autoreleased
    // dictionaries are drained.
    EXPECT_EQ(6u, log.size());
}

}  // namespace

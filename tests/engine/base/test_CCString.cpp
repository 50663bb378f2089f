// CCString conversions and creation, CCSet membership, boxed values.
#include <gtest/gtest.h>

#include <cstdint>

#include "ObjectProbe.h"
#include "base/CCSet.h"
#include "base/CCString.h"
#include "base/CCValue.h"

using namespace e2d;
using e2dtest::Probe;

namespace {

class StringTest : public e2dtest::PoolTest {};

TEST_F(StringTest, Conversions) {
    struct Case {
        const char* text;
        int i;
        float f;
        bool b;
    };
    // intValue reads leading digits only ("12abc" is 12, "1.5e2" is 1) while floatValue reads the
    // exponent (150); boolValue is false only for "", "0" and "false" exactly, so "FALSE", "00"
    // and " 0" are true.
    const Case cases[] = {
        {"", 0, 0.0f, false},    {"0", 0, 0.0f, false},      {"false", 0, 0.0f, false}, {"1", 1, 1.0f, true},
        {"true", 0, 0.0f, true}, {"FALSE", 0, 0.0f, true},   {"00", 0, 0.0f, true},     {" 0", 0, 0.0f, true},
        {"no", 0, 0.0f, true},   {"12abc", 12, 12.0f, true}, {"abc", 0, 0.0f, true},    {"1.5e2", 1, 150.0f, true},
        {"-7", -7, -7.0f, true},
    };
    for (const Case& c : cases) {
        CCString s(c.text);
        EXPECT_EQ(c.i, s.intValue()) << '"' << c.text << '"';
        EXPECT_EQ(c.f, s.floatValue()) << '"' << c.text << '"';
        EXPECT_EQ(static_cast<double>(c.f), s.doubleValue()) << '"' << c.text << '"';
        EXPECT_EQ(c.b, s.boolValue()) << '"' << c.text << '"';
    }
    // "-7" wraps around in unsigned form: 2^32 - 7 = 4294967289.
    EXPECT_EQ(4294967289u, CCString("-7").uintValue());
}

TEST_F(StringTest, CompareAndEquality) {
    CCString abc("abc");
    CCString same(std::string("abc"));
    EXPECT_LT(abc.compare("abd"), 0);
    EXPECT_EQ(0, abc.compare("abc"));
    EXPECT_TRUE(abc.isEqual(&same));
    // isEqual is false for another type and for null.
    EXPECT_FALSE(abc.isEqual(CCInteger::create(1)));
    EXPECT_FALSE(abc.isEqual(nullptr));
    EXPECT_FALSE(abc.isEqual(CCString::create("abd")));
}

TEST_F(StringTest, CreateWithDataEndsAtFirstZero) {
    const unsigned char bytes[] = {'a', 'b', 0, 'c', 'd'};
    // The data ends at the first zero byte or at the length given, whichever comes first; null
    // data yields null.
    EXPECT_EQ("ab", CCString::createWithData(bytes, 5)->m_sString);
    EXPECT_EQ("ab", CCString::createWithData(bytes, 2)->m_sString);
    EXPECT_EQ("", CCString::createWithData(bytes, 0)->m_sString);
    EXPECT_EQ(nullptr, CCString::createWithData(nullptr, 5));
}

TEST_F(StringTest, CopyEndsAtFirstZeroAndIsOwnedByCaller) {
    CCString s(std::string("x\0y", 3));
    CCString* copy = static_cast<CCString*>(s.copy());
    // The copy stops at the embedded zero, keeping only "x".
    EXPECT_EQ("x", copy->m_sString);
    // The copy is owned by the caller with one reference, hence the release.
    EXPECT_EQ(1u, copy->retainCount());
    copy->release();
}

TEST_F(StringTest, FormatIsCutAtBufferSize) {
    EXPECT_EQ("7-ab-0.50", CCString::createWithFormat("%d-%s-%.2f", 7, "ab", 0.5)->m_sString);
    std::string big(200000, 'z');
    CCString* s = CCString::createWithFormat("%s", big.c_str());
    // The 200000-character result is cut to its first 102399 characters.
    EXPECT_EQ(102399u, s->length());
    EXPECT_EQ(big.substr(0, 102399), s->m_sString);
}

// ===== CCSet =====

class SetTest : public e2dtest::PoolTest {
protected:
    // Tags of destroyed probes, in order of destruction.
    std::vector<int> m_log;
};

TEST_F(SetTest, IteratesInAddressOrder) {
    Probe* probes[5];
    for (int i = 0; i < 5; ++i) probes[i] = new Probe(i, &m_log);
    CCSet set;
    // Added out of order (3,0,4,1,2) but iterated by ascending address, and anyObject gives the
    // first.
    for (int i : {3, 0, 4, 1, 2}) set.addObject(probes[i]);
    std::uintptr_t last = 0;
    int n = 0;
    for (CCSetIterator it = set.begin(); it != set.end(); ++it, ++n) {
        EXPECT_LT(last, reinterpret_cast<std::uintptr_t>(*it));
        last = reinterpret_cast<std::uintptr_t>(*it);
    }
    EXPECT_EQ(5, n);
    EXPECT_EQ(*set.begin(), set.anyObject());
    // The set now holds the only references, so clearing it destroys all five.
    for (Probe* p : probes) p->release();
    EXPECT_TRUE(m_log.empty());
    set.removeAllObjects();
    EXPECT_EQ(5u, m_log.size());
}

TEST_F(SetTest, MembersHoldOneReferenceEach) {
    Probe* p = new Probe(1, &m_log);
    Probe* outsider = new Probe(2, &m_log);
    CCSet* set = new CCSet();
    set->addObject(p);
    set->addObject(p);  // already a member: no second reference
    EXPECT_EQ(1, set->count());
    // Two references: the one from new and the set's single one.
    EXPECT_EQ(2u, p->retainCount());
    set->removeObject(outsider);
    // Removing a non-member changes nothing.
    EXPECT_EQ(1u, outsider->retainCount());
    CCSet* copy = set->copy();
    // The copy retains every member, taking p to 3.
    EXPECT_EQ(3u, p->retainCount());
    EXPECT_TRUE(copy->containsObject(p));
    copy->release();
    set->removeObject(p);
    EXPECT_EQ(1u, p->retainCount());
    EXPECT_FALSE(set->containsObject(p));
    EXPECT_EQ(nullptr, set->anyObject());
    // Adding null is ignored.
    set->addObject(nullptr);
    EXPECT_EQ(0, set->count());
    set->release();
    p->release();
    outsider->release();
    EXPECT_EQ(2u, m_log.size());
}

TEST_F(SetTest, DestructorReleasesMembers) {
    CCSet* set = new CCSet();
    for (int i = 0; i < 3; ++i) {
        Probe* p = new Probe(i, &m_log);
        set->addObject(p);
        p->release();
    }
    // Releasing the set's last reference releases its members, destroying all three.
    set->release();
    EXPECT_EQ(3u, m_log.size());
}

// ===== boxed values =====

TEST_F(StringTest, BoxedValuesKeepTheirValueAndCompareByIdentity) {
    EXPECT_TRUE(CCBool::create(true)->getValue());
    EXPECT_EQ(-5, CCInteger::create(-5)->getValue());
    EXPECT_EQ(0.25f, CCFloat::create(0.25f)->getValue());
    EXPECT_EQ(0.1, CCDouble::create(0.1)->getValue());
    CCInteger* a = CCInteger::create(1);
    // Boxed values compare by identity: two CCIntegers holding 1 are not equal.
    EXPECT_FALSE(a->isEqual(CCInteger::create(1)));
    EXPECT_TRUE(a->isEqual(a));
    // create gives one reference, held by the pool until the drain.
    EXPECT_EQ(1u, a->retainCount());
}

}  // namespace

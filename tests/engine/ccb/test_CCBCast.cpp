// The reader's cast: every object, cast again and again, from its own class or another,
// with more classes than the cast remembers, answers what dynamic_cast answers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/CCObject.h"
#include "ccb/CCBCast.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

struct CcbCastTarget {
    virtual ~CcbCastTarget() = default;
    int m_nTag = 7;
};
struct CcbCastOther {
    virtual ~CcbCastOther() = default;
    char m_aPad[24] = {};
};

// The target after the object part, at a place that differs from class to class.
template <int N>
class CcbTargetAfter : public CCObject, public CcbCastOther, public CcbCastTarget {
    char m_aPad[8 * N + 1] = {};
};
// The target before the object part.
class CcbTargetFirst : public CcbCastTarget, public CCObject {};
// No target at all.
template <int N>
class CcbNoTarget : public CCObject, public CcbCastOther {
    char m_aPad[8 * N + 1] = {};
};

}  // namespace

TEST(CCBCastTest, AnswersWhatDynamicCastAnswersForEveryClassAgainAndAgain) {
    std::vector<std::unique_ptr<CCObject>> objects;
    objects.emplace_back(new CcbTargetAfter<0>());
    objects.emplace_back(new CcbTargetFirst());
    objects.emplace_back(new CcbNoTarget<0>());
    objects.emplace_back(new CcbTargetAfter<1>());
    objects.emplace_back(new CcbTargetAfter<2>());
    objects.emplace_back(new CcbNoTarget<1>());
    objects.emplace_back(new CcbTargetAfter<3>());
    objects.emplace_back(new CcbTargetAfter<4>());
    objects.emplace_back(new CcbTargetAfter<5>());
    objects.emplace_back(new CcbNoTarget<2>());
    objects.emplace_back(new CcbTargetAfter<6>());
    objects.emplace_back(new CcbTargetAfter<7>());
    objects.emplace_back(new CcbTargetAfter<8>());
    objects.emplace_back(new CcbTargetAfter<9>());
    objects.emplace_back(new CcbTargetAfter<0>());  // a second object of a class cast before
    for (int nRound = 0; nRound < 3; ++nRound) {
        for (const auto& object : objects) {
            CCObject* pObject = object.get();
            CcbCastTarget* pExpected = dynamic_cast<CcbCastTarget*>(pObject);
            EXPECT_EQ(pExpected, ccbCast<CcbCastTarget>(pObject)) << typeid(*pObject).name() << " round " << nRound;
            if (pExpected) {
                EXPECT_EQ(7, ccbCast<CcbCastTarget>(pObject)->m_nTag);
            }
            // From another part of the same object.
            if (CcbCastOther* pOther = dynamic_cast<CcbCastOther*>(pObject)) {
                EXPECT_EQ(pExpected, ccbCast<CcbCastTarget>(pOther)) << typeid(*pObject).name() << " round " << nRound;
            }
            // Back to the object part from the target.
            if (pExpected) {
                EXPECT_EQ(pObject, ccbCast<CCObject>(pExpected));
            }
        }
    }
    EXPECT_EQ(nullptr, ccbCast<CcbCastTarget>(static_cast<CCObject*>(nullptr)));
}

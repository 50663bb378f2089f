// Traces of eased and composed action trees run through an action manager for many
// uneven frames: every position and rotation the nodes take is folded into a digest
// of their bit patterns. Each tree is built twice, from the engine's own classes and
// from subclasses of them that override nothing; the engine must step both to the
// same bits, and the engine's classes to the digest recorded for them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "actions/CCActionComposite.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionManager.h"
#include "actions/CCActionMove.h"
#include "actions/CCActionRepeat.h"
#include "actions/CCActionTransform.h"
#include "actions/CCSpeed.h"
#include "base/CCAutoreleasePool.h"
#include "nodes/CCNode.h"

using namespace e2d;

namespace {

// Frame times, used in turn: steady frames, a slow one, a tiny one, a long stall, none.
constexpr float kFrames[] = {1.0f / 60, 1.0f / 60, 1.0f / 30, 1.0f / 60, 0.001f, 1.0f / 60, 0.25f, 1.0f / 120, 0};
constexpr int kFrameCount = 900;
constexpr int kNodes = 3;

// FNV-1a over the bytes of the values.
class Digest {
public:
    void add(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            m_value ^= (bits >> (8 * i)) & 0xff;
            m_value *= 1099511628211ull;
        }
    }
    uint64_t value() const { return m_value; }

private:
    uint64_t m_value = 14695981039346656037ull;
};

// An engine class as a subclass that changes nothing: the engine must treat it as
// any class of its users, through its virtual operations.
template <class T>
class Opaque final : public T {};

// Builds action trees from the engine's classes, or from their opaque subclasses.
class Kit {
public:
    explicit Kit(bool bOpaque) : m_bOpaque(bOpaque) {}

    CCActionInterval* moveBy(float d, const CCPoint& p) { return make<CCMoveBy>(d, p); }
    CCActionInterval* moveTo(float d, const CCPoint& p) { return make<CCMoveTo>(d, p); }
    CCActionInterval* rotateBy(float d, float x, float y) { return make<CCRotateBy>(d, x, y); }
    CCActionInterval* rotateTo(float d, float a) { return make<CCRotateTo>(d, a, a); }
    CCActionInterval* delay(float d) { return make<CCDelayTime>(d); }
    // An ease of class T; the extra argument is its rate or period.
    template <class T, class... Extra>
    CCActionInterval* ease(CCActionInterval* pInner, Extra... extra) {
        return make<T>(pInner, extra...);
    }
    // Chained from the left, as CCSequence::create and CCSpawn::create chain them.
    template <class T>
    CCActionInterval* chain(std::initializer_list<CCFiniteTimeAction*> actions) {
        CCFiniteTimeAction* pNow = *actions.begin();
        for (auto it = actions.begin() + 1; it != actions.end(); ++it) pNow = make<T>(pNow, *it);
        return static_cast<CCActionInterval*>(pNow);
    }
    CCActionInterval* seq(std::initializer_list<CCFiniteTimeAction*> actions) { return chain<CCSequence>(actions); }
    CCActionInterval* spawn(std::initializer_list<CCFiniteTimeAction*> actions) { return chain<CCSpawn>(actions); }
    CCActionInterval* repeat(CCFiniteTimeAction* pInner, unsigned int times) { return make<CCRepeat>(pInner, times); }
    CCActionInterval* forever(CCActionInterval* pInner) { return make<CCRepeatForever>(pInner); }
    CCActionInterval* backwards(CCFiniteTimeAction* pInner) { return make<CCReverseTime>(pInner); }
    CCAction* speed(CCActionInterval* pInner, float f) { return make<CCSpeed>(pInner, f); }

private:
    template <class T, class... Args>
    T* make(Args... args) {
        T* p = m_bOpaque ? new Opaque<T>() : new T();
        if constexpr (std::is_base_of_v<CCSequence, T> || std::is_base_of_v<CCSpawn, T>) {
            p->initWithTwoActions(args...);
        } else if constexpr (sizeof...(Args) > 0 &&
                             std::is_convertible_v<std::tuple_element_t<0, std::tuple<Args...>>, CCAction*>) {
            p->initWithAction(args...);
        } else {
            p->initWithDuration(args...);
        }
        p->autorelease();
        return p;
    }

    bool m_bOpaque;
};

typedef std::function<CCAction*(Kit&, int)> TreeMaker;

// Runs the tree made for each of a few nodes (each starting elsewhere) and digests
// every node's position and rotations after every frame.
uint64_t traceOf(const TreeMaker& make, bool bOpaque) {
    Kit kit(bOpaque);
    CCActionManager* pManager = new CCActionManager();
    std::vector<CCNode*> nodes;
    for (int i = 0; i < kNodes; ++i) {
        CCNode* pNode = new CCNode();
        pNode->setPosition(ccp(10.5f * i, -3.25f * i));
        pNode->setRotation(-37.5f * i);
        pManager->addAction(make(kit, i), pNode, false);
        nodes.push_back(pNode);
    }
    CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    Digest digest;
    for (int f = 0; f < kFrameCount; ++f) {
        pManager->update(kFrames[f % (sizeof kFrames / sizeof kFrames[0])]);
        for (CCNode* pNode : nodes) {
            digest.add(pNode->getPositionX());
            digest.add(pNode->getPositionY());
            digest.add(pNode->getRotationX());
            digest.add(pNode->getRotationY());
        }
    }
    pManager->release();
    for (CCNode* pNode : nodes) pNode->release();
    return digest.value();
}

struct TraceCase {
    const char* name;
    TreeMaker make;
    uint64_t recorded;  // the engine's classes, on x86-64 with glibc 2.36's libm
};

const TraceCase kCases[] = {
    {"the benchmark's eased move and turn, for ever",
     [](Kit& k, int) {
         return k.forever(k.seq({k.ease<CCEaseSineInOut>(k.moveBy(1, ccp(120, 40))), k.rotateBy(1, 90, 90)}));
     },
     0x5eb92d2388639e8ull},
    {"three power eases in a row: move to, turn to, move by",
     [](Kit& k, int i) {
         return k.seq({k.ease<CCEaseIn>(k.moveTo(0.7f, ccp(300, -20.0f * i)), 2.5f),
                       k.ease<CCEaseOut>(k.rotateTo(0.4f, -270), 3.0f),
                       k.ease<CCEaseInOut>(k.moveBy(0.5f, ccp(-10, 10)), 2.0f)});
     },
     0x5ac0cb353e03f066ull},
    {"overshooting eases, unequal angles and a wait, for ever",
     [](Kit& k, int i) {
         return k.forever(k.seq({k.ease<CCEaseBackOut>(k.moveBy(0.3f + 0.1f * i, ccp(-50, 75))),
                                 k.ease<CCEaseElasticInOut>(k.rotateBy(0.6f, 30, -45), 0.0f), k.delay(0.2f)}));
     },
     0x7bc548a316a3a186ull},
    {"a repeat of exponential and bounce, side by side with a turn",
     [](Kit& k, int) {
         CCActionInterval* pThere = k.ease<CCEaseExponentialIn>(k.moveBy(0.4f, ccp(33, -17)));
         CCActionInterval* pBack = k.ease<CCEaseBounceOut>(k.moveBy(0.35f, ccp(-33, 17)));
         return k.spawn({k.repeat(k.seq({pThere, pBack}), 4), k.ease<CCEaseSineIn>(k.rotateBy(2.2f, 400, 400))});
     },
     0x81abfd66d06c1724ull},
    {"a sequence and its playback backwards, for ever at one and a half speed",
     [](Kit& k, int) {
         auto there = [&k] {
             return k.seq({k.ease<CCEaseSineOut>(k.moveBy(0.5f, ccp(20, 20))),
                           k.ease<CCEaseExponentialOut>(k.rotateTo(0.5f, 180))});
         };
         return k.speed(k.forever(k.seq({there(), k.backwards(there())})), 1.5f);
     },
     0x839653808c0209ecull},
    {"sequences inside sequences, with linear and rate eases",
     [](Kit& k, int) {
         CCActionInterval* pInner = k.seq({k.ease<CCActionEase>(k.moveBy(0.2f, ccp(5, 0))),
                                           k.ease<CCEaseRateAction>(k.rotateBy(0.3f, -15, -15), 2.0f)});
         return k.forever(k.seq({pInner, k.ease<CCEaseBackInOut>(k.moveTo(0.4f, ccp(0, 0))),
                                 k.ease<CCEaseBounceInOut>(k.rotateTo(0.25f, 45))}));
     },
     0x4e40a62abe9ce50dull},
    {"stacked moves: a to-and-fro beside an elastic rise, for ever",
     [](Kit& k, int) {
         CCActionInterval* pToAndFro =
             k.seq({k.ease<CCEaseInOut>(k.moveBy(0.8f, ccp(64, 0)), 3.0f), k.moveBy(0.8f, ccp(-64, 0))});
         return k.forever(k.spawn({pToAndFro, k.ease<CCEaseElasticOut>(k.moveBy(1.2f, ccp(0, 90)), 0.3f)}));
     },
     0xbe6824aa24c651bbull},
};

TEST(ActionTraceTest, EngineClassesStepAsSubclassesOfThemDo) {
    for (const TraceCase& c : kCases) EXPECT_EQ(traceOf(c.make, true), traceOf(c.make, false)) << c.name;
}

// The curves' library functions, digested over their ranges: when they differ from
// the ones the traces were recorded with, the recorded digests cannot hold.
uint64_t mathLibraryDigest() {
    Digest digest;
    for (int i = 0; i <= 4096; ++i) {
        const float t = i / 4096.0f;
        digest.add(cosf(3.1415927f * t));
        digest.add(sinf(t * 1.5707964f));
        digest.add(powf(t, 2.5f));
        digest.add(powf(2, 10 * (t - 1)));
    }
    return digest.value();
}

TEST(ActionTraceTest, RecordedPositionsAndRotations) {
    const uint64_t kRecordedMath = 0x2bd36dd5ef557c56ull;
    if (mathLibraryDigest() != kRecordedMath) {
        GTEST_SKIP() << "the math library differs from the recording's: 0x" << std::hex << mathLibraryDigest();
    }
    for (const TraceCase& c : kCases) {
        const uint64_t digest = traceOf(c.make, false);
        EXPECT_EQ(c.recorded, digest) << c.name << ": 0x" << std::hex << digest;
    }
}

}  // namespace

// Test helpers for playing scene-file timelines: timelines, keyframes and base values
// built in code, a delegate that records what it hears, and a clock that steps the
// director's scheduler (and with it the action manager) by a fixed step.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "ccb/CCBAnimationManager.h"
#include "ccb/CCBKeyframe.h"
#include "ccb/CCBSequence.h"
#include "ccb/CCBTypes.h"
#include "ccb/CCBValue.h"
#include "director/CCDirector.h"
#include "director/CCScheduler.h"
#include "nodes/CCNode.h"

namespace rztest {

// Records each completion with the timeline running at that moment.
struct HeardCompletion {
    std::string name;
    std::string running;  // "" when none
    float time;
};

class RecordingDelegate : public e2d::extension::CCBAnimationManagerDelegate {
public:
    RecordingDelegate(e2d::extension::CCBAnimationManager* pManager, const float* pNow)
        : m_pManager(pManager), m_pNow(pNow) {}
    void completedAnimationSequenceNamed(const char* name) override {
        const char* running = m_pManager->getRunningSequenceName();
        heard.push_back({name, running ? running : "", *m_pNow});
    }
    std::vector<HeardCompletion> heard;

private:
    e2d::extension::CCBAnimationManager* m_pManager;
    const float* m_pNow;
};

// A manager with a root node, a clock at a fixed step of 1/32 s (exact in binary, so
// that times add up without rounding) and builders for timelines in code.
class TimelineClock {
public:
    static constexpr float kStep = 1.0f / 32;

    TimelineClock() : m_pManager(new e2d::extension::CCBAnimationManager()), m_delegate(m_pManager, &m_fNow) {
        m_pManager->setRootContainerSize(e2d::CCSize(320, 480));
        m_pManager->setDelegate(&m_delegate);
    }
    ~TimelineClock() { m_pManager->release(); }

    // A timeline appended in document order.
    e2d::extension::CCBSequence* addSequence(int id, const char* name, float duration, int chainedId = -1) {
        e2d::extension::CCBSequence* seq = new e2d::extension::CCBSequence();
        seq->setSequenceId(id);
        seq->setName(name);
        seq->setDuration(duration);
        seq->setChainedSequenceId(chainedId);
        m_pManager->getSequences()->addObject(seq);
        seq->release();
        return seq;
    }
    static e2d::extension::CCBKeyframe* keyframe(float time, e2d::CCObject* value,
                                                 int easing = e2d::extension::kCCBKeyframeEasingLinear,
                                                 float option = 0) {
        e2d::extension::CCBKeyframe* k = new e2d::extension::CCBKeyframe();
        k->autorelease();
        k->setTime(time);
        k->setValue(value);
        k->setEasingType(easing);
        k->setEasingOpt(option);
        return k;
    }
    // The node's property in timeline seqId, with the keyframes in order.
    e2d::extension::CCBSequenceProperty* addProperty(e2d::CCNode* node, int seqId, const char* name,
                                                     std::initializer_list<e2d::extension::CCBKeyframe*> keyframes) {
        e2d::CCDictionary* seqs = m_pManager->getNodeSequences(node);
        if (!seqs) {
            seqs = e2d::CCDictionary::create();
            m_pManager->addNode(node, seqs);
        }
        e2d::CCDictionary* props = static_cast<e2d::CCDictionary*>(seqs->objectForKey(seqId));
        if (!props) {
            props = e2d::CCDictionary::create();
            seqs->setObject(props, seqId);
        }
        e2d::extension::CCBSequenceProperty* prop = new e2d::extension::CCBSequenceProperty();
        prop->autorelease();
        prop->setName(name);
        for (e2d::extension::CCBKeyframe* k : keyframes) prop->getKeyframes()->addObject(k);
        props->setObject(prop, name);
        return prop;
    }

    static e2d::CCArray* pair(float x, float y) {
        return e2d::CCArray::create(e2d::extension::CCBValue::create(x), e2d::extension::CCBValue::create(y), nullptr);
    }
    // A position or scale base value: x, y and the type.
    static e2d::CCArray* based(float x, float y, int type = 0) {
        return e2d::CCArray::create(e2d::extension::CCBValue::create(x), e2d::extension::CCBValue::create(y),
                                    e2d::extension::CCBValue::create(type), nullptr);
    }
    static e2d::extension::CCBValue* number(float f) { return e2d::extension::CCBValue::create(f); }
    static e2d::extension::CCBValue* flag(bool b) { return e2d::extension::CCBValue::create(b); }

    // Starts the timeline and runs the first frame, which takes no time: from here on
    // now() is the time since the timeline started.
    void start(int seqId, float tween = 0) {
        m_pManager->runAnimations(seqId, tween);
        m_fNow = 0;
        frame(0);
    }
    void start(const char* name, float tween = 0) {
        m_pManager->runAnimations(name, tween);
        m_fNow = 0;
        frame(0);
    }
    // Steps until now() reaches t (never backwards).
    void advanceTo(float t) {
        while (m_fNow + kStep <= t + kStep / 4) frame(kStep);
    }
    float now() const { return m_fNow; }
    const std::vector<HeardCompletion>& heard() const { return m_delegate.heard; }
    e2d::extension::CCBAnimationManager* manager() { return m_pManager; }

private:
    void frame(float dt) {
        m_fNow += dt;
        e2d::CCDirector::sharedDirector()->getScheduler()->update(dt);
    }

    e2d::extension::CCBAnimationManager* m_pManager;
    float m_fNow = 0;
    RecordingDelegate m_delegate;
};

}  // namespace rztest

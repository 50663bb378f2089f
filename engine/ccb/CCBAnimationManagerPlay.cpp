// Playing a scene-file document's timelines: starting one, the first frames, each
// property's keyframe sequence, the callback and sound channels and the completion.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "actions/CCActionCallFunc.h"
#include "actions/CCActionComposite.h"
#include "actions/CCActionInterval.h"
#include "base/CCString.h"
#include "ccb/CCBAnimationManager.h"
#include "ccb/CCBCast.h"
#include "ccb/CCBInterfaces.h"
#include "ccb/CCBKeyframe.h"
#include "ccb/CCBSequence.h"
#include "ccb/CCBTimelineActions.h"
#include "ccb/CCBTypes.h"
#include "nodes/CCNode.h"
#include "platform/CCCommon.h"

namespace e2d {
namespace extension {

namespace {

// The n-th text of a channel keyframe's value (a CCArray of CCStrings); "" when absent.
const char* channelText(CCBKeyframe* pKeyframe, unsigned n) {
    CCArray* texts = dynamic_cast<CCArray*>(pKeyframe->getValue());
    CCString* text = texts && n < texts->count() ? dynamic_cast<CCString*>(texts->objectAtIndex(n)) : nullptr;
    return text ? text->getCString() : "";
}

// A sequence of the n actions (autoreleased, as the list holds them), or null when there
// are none: paired from the left, a single action with the empty action.
CCFiniteTimeAction* sequenceOf(CCFiniteTimeAction* const* actions, size_t n) {
    if (n == 0) return nullptr;
    if (n == 1) return CCSequence::create(actions[0], nullptr);
    CCFiniteTimeAction* chain = actions[0];
    for (size_t i = 1; i < n && chain; ++i) chain = CCSequence::createWithTwoActions(chain, actions[i]);
    return chain;
}

CCFiniteTimeAction* sequenceOf(const std::vector<CCFiniteTimeAction*>& actions) {
    return sequenceOf(actions.data(), actions.size());
}

// Walks a channel's keyframes, adding the delay since the previous keyframe before the
// action that makeAction gives for each (none: only the delay).
template <class MakeAction>
CCFiniteTimeAction* channelSequence(CCBSequenceProperty* pChannel, MakeAction makeAction) {
    std::vector<CCFiniteTimeAction*> actions;
    float lastTime = 0;
    CCArray* keyframes = pChannel->getKeyframes();
    const unsigned n = keyframes ? keyframes->count() : 0;
    for (unsigned i = 0; i < n; ++i) {
        CCBKeyframe* keyframe = static_cast<CCBKeyframe*>(keyframes->objectAtIndex(i));
        const float gap = keyframe->getTime() - lastTime;
        lastTime = keyframe->getTime();
        if (gap > 0) actions.push_back(CCDelayTime::create(gap));
        if (CCFiniteTimeAction* action = makeAction(keyframe)) actions.push_back(action);
    }
    return sequenceOf(actions);
}

// The root and every node below it.
void collectTree(CCNode* pNode, std::vector<CCNode*>& nodes) {
    nodes.push_back(pNode);
    CCArray* children = pNode->getChildren();
    const unsigned n = children ? children->count() : 0;
    for (unsigned i = 0; i < n; ++i) collectTree(static_cast<CCNode*>(children->objectAtIndex(i)), nodes);
}

}  // namespace

// ===== starting a timeline =====

void CCBAnimationManager::runAnimations(const char* pszName) { runAnimations(pszName, 0); }

void CCBAnimationManager::runAnimations(const char* pszName, float fTweenDuration) {
    const int nSeqId = findSequenceId(pszName);
    if (nSeqId == -1) {
        CCLog("CCBAnimationManager: no timeline named \"%s\", nothing runs", pszName ? pszName : "");
        return;
    }
    runAnimations(nSeqId, fTweenDuration);
}

void CCBAnimationManager::runAnimations(int nSeqId, float fTweenDuration) {
    CCBSequence* seq = findSequence(nSeqId);
    if (!seq) {
        CCLog("CCBAnimationManager: no timeline with id %d, nothing runs", nSeqId);
        return;
    }
    if (!mRootNode) {
        CCLog("CCBAnimationManager: no root node, timeline \"%s\" does not run", seq->getName());
        return;
    }
    // Stopping the root's actions lets go of a completion that may hold this manager,
    // and of the last hold on a root that only its actions kept (a script let go of
    // it): both live to the end of this start, and the new timeline holds the root.
    retain();
    CCNode* const root = mRootNode;
    root->retain();
    root->stopAllActions();

    // The manager keeps its nodes unretained: one removed from the document may be gone,
    // so only the nodes still under the root are touched.
    std::vector<CCNode*> tree;
    collectTree(root, tree);
    const auto& entries = mNodeSequences.entries();
    std::vector<char> inTree(entries.size(), 0);  // by place in entries
    for (CCNode* node : tree) {
        const long place = mNodeSequences.placeIn(node);
        if (place >= 0) inTree[size_t(place)] = 1;
    }
    // Every node's old actions go before any new one starts (with none left running,
    // the action manager finds each node at once).
    for (size_t place = 0; place < entries.size(); ++place) {
        if (inTree[place]) entries[place].first->stopAllActions();
    }
    std::vector<CCBNodeTimelines::Track> tracks;
    std::vector<const std::string*> animated;  // a node animates a few properties
    // The kind of the first track names met in this start: the names stay where they
    // are until it ends. A document's names are one string each, so a few are kept;
    // timelines given as dictionaries have a string per node, past the few kept.
    const size_t kKindsKept = 16;
    std::vector<std::pair<const std::string*, int>> kinds;
    for (size_t place = 0; place < entries.size(); ++place) {
        const auto& entry = entries[place];
        CCNode* node = entry.first;
        if (!inTree[place]) {
            if (!mLoggedDetachedNodes) CCLog("CCBAnimationManager: a node left the root's tree; it is not animated");
            mLoggedDetachedNodes = true;
            continue;
        }
        animated.clear();
        tracks.clear();
        entry.second.tracksOf(nSeqId, tracks);
        for (const CCBNodeTimelines::Track& track : tracks) {
            const std::string* name = &track.name();
            animated.push_back(name);
            auto known = std::find_if(kinds.begin(), kinds.end(),
                                      [name](const std::pair<const std::string*, int>& k) { return k.first == name; });
            const int kind = known != kinds.end() ? known->second : propertyKind(name->c_str());
            if (known == kinds.end() && kinds.size() < kKindsKept) kinds.emplace_back(name, kind);
            const PropertyTarget target = targetOf(node, name->c_str(), kind);
            setFirstFrame(target, track, fTweenDuration);
            runPropertyAction(target, track, fTweenDuration);
        }
        // What another timeline changed returns to the record's value.
        if (const BaseRange* base = mBaseValues.find(node)) {
            for (unsigned i = base->first; i < base->first + base->count; ++i) {
                const BaseValue& v = mBaseValueList[i];
                // Names of one document are one string (timelines given as dictionaries are not).
                if (std::none_of(animated.begin(), animated.end(),
                                 [&](const std::string* a) { return a == v.name || *a == *v.name; }))
                    setAnimatedProperty(targetOf(node, v.name->c_str()), v.value, fTweenDuration);
            }
        }
    }

    root->runAction(CCSequence::createWithTwoActions(
        CCDelayTime::create(seq->getDuration() + fTweenDuration),
        CCCallFunc::create(this, callfunc_selector(CCBAnimationManager::sequenceCompleted))));
    if (seq->getCallbackChannel()) {
        if (CCFiniteTimeAction* action = actionForCallbackChannel(seq->getCallbackChannel()))
            root->runAction(action);
    }
    if (seq->getSoundChannel()) {
        if (CCFiniteTimeAction* action = actionForSoundChannel(seq->getSoundChannel())) root->runAction(action);
    }
    mRunningSequence = seq;
    root->release();
    release();
}

const char* CCBAnimationManager::getRunningSequenceName() const {
    return mRunningSequence ? mRunningSequence->getName() : nullptr;
}

// ===== completion =====

void CCBAnimationManager::sequenceCompleted() {
    if (!mRunningSequence) return;
    const std::string name = mRunningSequence->getName();
    const int nNextSeqId = mRunningSequence->getChainedSequenceId();
    mRunningSequence = nullptr;
    // The chained timeline is already running when the delegate hears of this one.
    if (nNextSeqId != -1) runAnimations(nNextSeqId, 0);
    if (mDelegate) mDelegate->completedAnimationSequenceNamed(name.c_str());
}

// ===== properties =====

inline void CCBAnimationManager::setFirstFrame(const PropertyTarget& target, const CCBNodeTimelines::Track& track,
                                        float fTweenDuration) {
    static const CCBAnimatedValue kNoValue;
    const CCBAnimatedValue* value = nullptr;
    if (track.keyframeCount() > 0) {
        value = &track.keyframeAt(0).value;
    } else {
        value = findBaseValue(target.pNode, target.pszName);
    }
    setAnimatedProperty(target, value ? *value : kNoValue, fTweenDuration);
}

inline void CCBAnimationManager::runPropertyAction(const PropertyTarget& target, const CCBNodeTimelines::Track& track,
                                            float fTweenDuration) {
    const unsigned n = track.keyframeCount();
    if (n < 2) return;

    // At most one action per keyframe: a track's few fit on the stack, longer ones
    // take the heap.
    CCFiniteTimeAction* local[8];
    std::vector<CCFiniteTimeAction*> heap;
    if (n > 8) heap.resize(n);
    CCFiniteTimeAction** actions = n > 8 ? heap.data() : local;
    size_t count = 0;
    const float delay = track.keyframeAt(0).time + fTweenDuration;
    if (delay > 0) actions[count++] = CCDelayTime::create(delay);
    const CCBKeyframeData* from = &track.keyframeAt(0);
    for (unsigned i = 1; i < n; ++i) {
        const CCBKeyframeData& to = track.keyframeAt(i);
        CCActionInterval* action = segmentAction(to.time - from->time, to.value, target);
        if (action && from->easingType != kCCBKeyframeEasingLinear)
            action = getEaseAction(action, from->easingType, from->easingOpt);
        if (action) actions[count++] = action;
        from = &to;
    }
    if (CCFiniteTimeAction* seq = sequenceOf(actions, count)) target.pNode->runAction(seq);
}

// ===== channels =====

CCFiniteTimeAction* CCBAnimationManager::actionForCallbackChannel(CCBSequenceProperty* pChannel) {
    return channelSequence(pChannel, [this](CCBKeyframe* keyframe) -> CCFiniteTimeAction* {
        if (mScriptControlled) return nullptr;
        const char* name = channelText(keyframe, 0);
        const int targetType = std::atoi(channelText(keyframe, 1));
        CCObject* target = nullptr;
        if (targetType == kCCBTargetTypeDocumentRoot) target = mRootNode;
        if (targetType == kCCBTargetTypeOwner) target = mOwner;
        CCBSelectorResolver* resolver = dynamic_cast<CCBSelectorResolver*>(target);
        if (!resolver || !*name) return nullptr;
        SEL_CallFuncN selector = resolver->onResolveCCBCCCallFuncSelector(target, name);
        return selector ? CCCallFuncN::create(target, selector) : nullptr;
    });
}

CCFiniteTimeAction* CCBAnimationManager::actionForSoundChannel(CCBSequenceProperty* pChannel) {
    return channelSequence(pChannel, [](CCBKeyframe* keyframe) -> CCFiniteTimeAction* {
        return CCBSoundEffect::create(channelText(keyframe, 0), float(std::atof(channelText(keyframe, 1))),
                                      float(std::atof(channelText(keyframe, 2))),
                                      float(std::atof(channelText(keyframe, 3))));
    });
}

}  // namespace extension
}  // namespace e2d

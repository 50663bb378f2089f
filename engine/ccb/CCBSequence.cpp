// CCBSequence and CCBSequenceProperty: a timeline's id, name, duration and chained
// timeline, and one property's keyframe list.
#include "ccb/CCBSequence.h"

namespace e2d {
namespace extension {

namespace {
// Retains the new object before releasing the old one, so passing the object the slot already
// holds never lets its count reach zero in between.
template <class T>
void exchange(T*& slot, T* object) {
    if (object) object->retain();
    if (slot) slot->release();
    slot = object;
}
}  // namespace

CCBSequenceProperty::CCBSequenceProperty() { init(); }

CCBSequenceProperty::~CCBSequenceProperty() {
    if (mKeyframes) mKeyframes->release();
}

bool CCBSequenceProperty::init() { return true; }

// On the first call each kept CCBKeyframeData becomes a CCBKeyframe, in document order; the array
// keeps them and the local reference is released.
CCArray* CCBSequenceProperty::getKeyframes() const {
    if (!mKeyframes) {
        mKeyframes = CCArray::createWithCapacity(unsigned(m_keyframeData.size()));
        mKeyframes->retain();
        for (const CCBKeyframeData& data : m_keyframeData) {
            CCBKeyframe* keyframe = new CCBKeyframe(data);
            mKeyframes->addObject(keyframe);
            keyframe->release();
        }
        // The data now lives only in the array, so the vector's memory is given back.
        m_keyframeData.clear();
        m_keyframeData.shrink_to_fit();
    }
    return mKeyframes;
}

// Before getKeyframes only the plain data is stored; afterwards each keyframe becomes an object at
// once.
void CCBSequenceProperty::addKeyframe(const CCBKeyframeData& keyframe) {
    if (!mKeyframes) {
        m_keyframeData.push_back(keyframe);
        return;
    }
    CCBKeyframe* object = new CCBKeyframe(keyframe);
    mKeyframes->addObject(object);
    object->release();
}

unsigned CCBSequenceProperty::keyframeCount() const {
    return mKeyframes ? mKeyframes->count() : unsigned(m_keyframeData.size());
}

// The index must be below keyframeCount(); either store answers, whichever is current.
const CCBKeyframeData& CCBSequenceProperty::keyframeAt(unsigned i) const {
    if (!mKeyframes) return m_keyframeData[i];
    return static_cast<CCBKeyframe*>(mKeyframes->objectAtIndex(i))->data();
}

// Releases both channels by exchanging them for null.
CCBSequence::~CCBSequence() {
    exchange<CCBSequenceProperty>(mCallbackChannel, nullptr);
    exchange<CCBSequenceProperty>(mSoundChannel, nullptr);
}

void CCBSequence::setCallbackChannel(CCBSequenceProperty* pChannel) { exchange(mCallbackChannel, pChannel); }

void CCBSequence::setSoundChannel(CCBSequenceProperty* pChannel) { exchange(mSoundChannel, pChannel); }

}  // namespace extension
}  // namespace e2d

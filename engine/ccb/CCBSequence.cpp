#include "ccb/CCBSequence.h"

namespace e2d {
namespace extension {

namespace {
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

bool CCBSequenceProperty::init() {
    if (!mKeyframes) mKeyframes = new CCArray();
    return true;
}

CCBSequence::~CCBSequence() {
    exchange<CCBSequenceProperty>(mCallbackChannel, nullptr);
    exchange<CCBSequenceProperty>(mSoundChannel, nullptr);
}

void CCBSequence::setCallbackChannel(CCBSequenceProperty* pChannel) { exchange(mCallbackChannel, pChannel); }

void CCBSequence::setSoundChannel(CCBSequenceProperty* pChannel) { exchange(mSoundChannel, pChannel); }

}  // namespace extension
}  // namespace e2d

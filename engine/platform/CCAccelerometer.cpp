// The accelerometer dispatcher and the engine facade.
#include "platform/CCAccelerometer.h"

namespace e2d {

// A function-local static, so it is built once on the first call and never deleted; every facade
// call reaches this same object.
AccelerometerDispatcher* AccelerometerDispatcher::sharedAccelerometerDispather() {
    static AccelerometerDispatcher* s_pShared = new AccelerometerDispatcher();
    return s_pShared;
}

void AccelerometerDispatcher::addDelegate(CCAccelerometerDelegate* pDelegate) { delegate_ = pDelegate; }

// With no delegate the sample is dropped before anything is stored, so acceleration() keeps the
// last delivered sample.
void AccelerometerDispatcher::didAccelerate(double x, double y, double z, double timestamp) {
    if (delegate_ == nullptr) {
        return;
    }
    acceleration_.x = x;
    acceleration_.y = y;
    acceleration_.z = z;
    acceleration_.timestamp = timestamp;
    // Raw x is saved before x is overwritten; e.g. a raw (0.2, 0.5) in landscape right becomes x =
    // -0.5, y = 0.2.
    const double dOldX = acceleration_.x;
    switch (m_nOrientation) {
        case kCCOrientationPortraitUpsideDown:
            acceleration_.x = -acceleration_.y;
            acceleration_.y = -dOldX;
            break;
        case kCCOrientationLandscapeRight:
            acceleration_.x = -acceleration_.y;
            acceleration_.y = dOldX;
            break;
        case kCCOrientationLandscapeLeft:
            acceleration_.x = acceleration_.y;
            acceleration_.y = -dOldX;
            break;
        // Portrait, and any orientation value not listed, leaves the axes as delivered.
        default: break;
    }
    // The delegate gets a pointer to the member, so it is the same object on every call.
    delegate_->didAccelerate(&acceleration_);
}

void AccelerometerDispatcher::reset() {
    delegate_ = nullptr;
    acceleration_ = CCAcceleration();
    m_dInterval = 0;
    m_nOrientation = kCCOrientationPortrait;
}

void CCAccelerometer::setDelegate(CCAccelerometerDelegate* pDelegate) {
    AccelerometerDispatcher::sharedAccelerometerDispather()->addDelegate(pDelegate);
}

void CCAccelerometer::setAccelerometerInterval(float interval) {
    AccelerometerDispatcher::sharedAccelerometerDispather()->setAccelerometerInterval(interval);
}

}  // namespace e2d

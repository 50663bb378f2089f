// The accelerometer feed: the host (or a test) injects samples into the
// shared dispatcher, which turns them to the interface orientation and hands
// them to the one delegate; CCAccelerometer is the engine's facade over it.
#pragma once

#include "platform/CCAccelerometerDelegate.h"

namespace e2d {

// The interface orientation, as the status bar reports it.
enum CCInterfaceOrientation {
    kCCOrientationPortrait = 1,
    kCCOrientationPortraitUpsideDown = 2,
    kCCOrientationLandscapeRight = 3,
    kCCOrientationLandscapeLeft = 4,
};

class AccelerometerDispatcher {
public:
    // The one dispatcher, made on first use and kept for the process.
    static AccelerometerDispatcher* sharedAccelerometerDispather();

    // One delegate at a time (not owned); null stops the feed.
    void addDelegate(CCAccelerometerDelegate* pDelegate);
    CCAccelerometerDelegate* delegate() const { return delegate_; }
    // Seconds between samples the host should deliver.
    void setAccelerometerInterval(double dInterval) { m_dInterval = dInterval; }
    double accelerometerInterval() const { return m_dInterval; }
    // The orientation samples are turned to (portrait by default).
    void setOrientation(int nOrientation) { m_nOrientation = nOrientation; }
    // A sample from the device: stored, turned and handed to the delegate.
    void didAccelerate(double x, double y, double z, double timestamp);
    const CCAcceleration& acceleration() const { return acceleration_; }
    // Back to no delegate, portrait, a zeroed sample (tests).
    void reset();

private:
    AccelerometerDispatcher() = default;

    CCAccelerometerDelegate* delegate_ = nullptr;
    CCAcceleration acceleration_;
    double m_dInterval = 0;
    int m_nOrientation = kCCOrientationPortrait;
};

class CCAccelerometer {
public:
    CCAccelerometer() = default;
    // Replaces the delegate of the shared dispatcher; null stops the feed.
    void setDelegate(CCAccelerometerDelegate* pDelegate);
    void setAccelerometerInterval(float interval);
};

}  // namespace e2d

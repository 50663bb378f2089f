// Accelerometer samples and their receiver (layers with accelerometer input).
#pragma once

namespace e2d {

struct CCAcceleration {
    double x = 0;
    double y = 0;
    double z = 0;
    double timestamp = 0;
};

class CCAccelerometerDelegate {
public:
    virtual ~CCAccelerometerDelegate() = default;
    // The same object on every call; valid for the call.
    virtual void didAccelerate(CCAcceleration* pAccelerationValue) = 0;
};

}  // namespace e2d

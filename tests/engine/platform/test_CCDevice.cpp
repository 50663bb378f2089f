// Device services: the DPI table, the accelerometer's orientation table and
// its one delegate, and the message box's console line and host handler.
#include <gtest/gtest.h>

#include "EngineLogCapture.h"
#include "platform/CCAccelerometer.h"
#include "platform/CCDevice.h"
#include "platform/CCHostConfig.h"
#include "platform/CCMessageBox.h"

using namespace e2d;

namespace {

// DPI comes from the idiom and the screen scale: a phone gives 163 per scale unit (326 at 2, 489
// at 3) and a pad gives 132 per unit. An unknown idiom with no scale gives 163, and idiom 5 at
// scale 1 gives 160.
TEST(DeviceTest, DpiTable) {
    struct Case {
        int idiom;
        float scale;
        int dpi;
    };
    const Case cases[] = {
        {kCCIdiomPhone, 2, 326},
        {kCCIdiomPhone, 1, 163},
        {kCCIdiomPad, 1, 132},
        {kCCIdiomPad, 2, 264},
        {kCCIdiomUnknown, 0, 163},  // no idiom, no scale
        {5, 1, 160},                // another idiom
        {kCCIdiomPhone, 3, 489},
    };
    for (const Case& c : cases) {
        CCHostConfig config;
        config.nIdiom = c.idiom;
        config.fScreenScale = c.scale;
        CCHost::setConfig(config);
        // The cache is purged before each first read so the value is computed from this case's
        // config. The second read, under a scale of 7, shows the cached value is kept.
        CCDevice::purgeCachedDPI();
        EXPECT_EQ(c.dpi, CCDevice::getDPI()) << c.idiom << " x" << c.scale;
        // Kept after the first call.
        CCHostConfig other;
        other.fScreenScale = 7;
        CCHost::setConfig(other);
        EXPECT_EQ(c.dpi, CCDevice::getDPI());
    }
    CCHost::resetConfig();
    CCDevice::purgeCachedDPI();
}

class Receiver : public CCAccelerometerDelegate {
public:
    // Copies each sample and also keeps the pointer, so the test can check that the dispatcher
    // hands over the same object every time.
    void didAccelerate(CCAcceleration* p) override {
        m_samples.push_back(*p);
        m_last = p;
    }
    std::vector<CCAcceleration> m_samples;
    CCAcceleration* m_last = nullptr;
};

class AccelerometerTest : public ::testing::Test {
protected:
    // Resets the shared dispatcher so the delegate, orientation and interval set here do not carry
    // into the next test.
    void TearDown() override { AccelerometerDispatcher::sharedAccelerometerDispather()->reset(); }
};

// The raw sample is (0.1, 0.2). Upside down gives (-y, -x) = (-0.2, -0.1), landscape right gives
// (-y, x) = (-0.2, 0.1), and landscape left gives (y, -x) = (0.2, -0.1). z and the timestamp pass
// through unchanged.
TEST_F(AccelerometerTest, SamplesTurnWithTheOrientation) {
    struct Case {
        int orientation;
        double x, y;
    };
    const Case cases[] = {
        {kCCOrientationPortrait, 0.1, 0.2},
        {kCCOrientationPortraitUpsideDown, -0.2, -0.1},
        {kCCOrientationLandscapeRight, -0.2, 0.1},
        {kCCOrientationLandscapeLeft, 0.2, -0.1},
        {9, 0.1, 0.2},  // unknown: unchanged
    };
    Receiver receiver;
    CCAccelerometer accelerometer;
    accelerometer.setDelegate(&receiver);
    accelerometer.setAccelerometerInterval(0.25f);
    AccelerometerDispatcher* d = AccelerometerDispatcher::sharedAccelerometerDispather();
    // An interval set through the accelerometer is stored on the shared dispatcher.
    EXPECT_DOUBLE_EQ(0.25, d->accelerometerInterval());
    for (const Case& c : cases) {
        d->setOrientation(c.orientation);
        d->didAccelerate(0.1, 0.2, 0.3, 12.5);
        // Stops the case before back() is called on an empty vector.
        ASSERT_FALSE(receiver.m_samples.empty());
        const CCAcceleration& a = receiver.m_samples.back();
        EXPECT_DOUBLE_EQ(c.x, a.x) << c.orientation;
        EXPECT_DOUBLE_EQ(c.y, a.y) << c.orientation;
        EXPECT_DOUBLE_EQ(0.3, a.z);
        EXPECT_DOUBLE_EQ(12.5, a.timestamp);
    }
    EXPECT_EQ(&d->acceleration(), receiver.m_last);  // the same object every time
}

TEST_F(AccelerometerTest, OneDelegateAtATime) {
    Receiver first, second;
    CCAccelerometer accelerometer;
    accelerometer.setDelegate(&first);
    // A second setDelegate replaces the first rather than adding to it. After
    // setDelegate(nullptr), samples reach no one.
    accelerometer.setDelegate(&second);
    AccelerometerDispatcher::sharedAccelerometerDispather()->didAccelerate(1, 2, 3, 4);
    EXPECT_TRUE(first.m_samples.empty());
    EXPECT_EQ(1u, second.m_samples.size());
    accelerometer.setDelegate(nullptr);
    AccelerometerDispatcher::sharedAccelerometerDispather()->didAccelerate(1, 2, 3, 4);
    EXPECT_EQ(1u, second.m_samples.size());
}

std::vector<std::string>& shownBoxes() {
    // A function static, so the capture-less handler lambda can record into it.
    static std::vector<std::string> s_boxes;
    return s_boxes;
}

TEST(MessageBoxTest, ConsoleLineAndHostHandler) {
    CCSetMessageBoxHandler(
        [](const char* title, const char* msg) { shownBoxes().push_back(std::string(title) + "|" + msg); });
    rztest::StdoutCapture capture;
    // CCMessageBox takes the message first and the title second. The console shows "[title]
    // message", while the handler receives the title and then the message.
    CCMessageBox("Disk full", "Error");
    // A null message still prints one console line and reaches the handler as an empty string.
    CCMessageBox(nullptr, "Empty");
    std::vector<std::string> lines = capture.TakeLines();
    CCSetMessageBoxHandler(nullptr);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("Engine: Message box: [Error] Disk full (OK)", lines[0]);
    EXPECT_EQ(std::vector<std::string>({"Error|Disk full", "Empty|"}), shownBoxes());
}

}  // namespace

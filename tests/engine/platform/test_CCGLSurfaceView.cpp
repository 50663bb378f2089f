// The platform GL view: offscreen surface formats, frame read-back and PNG
// screenshots, and clean failures.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "GLTestContext.h"
#include "TempDir.h"

using namespace e2d;
using rztest::GLTest;

namespace {

// Reads a PNG file into a frame (RGBA, top row first); false when it cannot.
bool ReadPNG(const std::string& path, CCGLFrame& frame) {
    // libpng's simplified API needs a zeroed struct with its version set before begin_read; false
    // there means the file could not be opened or parsed.
    png_image image;
    memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Setting RGBA after the header is read makes libpng convert whatever format is stored, so
    // PNG_IMAGE_SIZE gives width * height * 4 bytes.
    image.format = PNG_FORMAT_RGBA;
    frame.width = static_cast<int>(image.width);
    frame.height = static_cast<int>(image.height);
    frame.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 packs the rows with no padding, top row first, so the bytes can be
    // compared directly with a read-back frame.
    return png_image_finish_read(&image, nullptr, frame.rgba.data(), 0, nullptr) != 0;
}

// Clears the frame to blue and the bottom-left 16 x 8 GL pixels to red.
void DrawMarkedFrame() {
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The scissor limits the second clear to GL x 0 to 15 and y 0 to 7; GL counts rows from the
    // bottom, so in a top-first frame the block fills the last 8 rows.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 16, 8);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// Both are compared with frame.pixel values: opaque, with only the red or only the blue byte full.
constexpr unsigned int kRed = 0xFF0000FF;
constexpr unsigned int kBlue = 0x0000FFFF;

}  // namespace

TEST_F(GLTest, SurfaceViewReadsTheLastFrameTopRowFirst) {
    DrawMarkedFrame();
    m_view->swapBuffers();
    CCGLFrame frame = Frame();
    ASSERT_EQ(kWidth, frame.width);
    ASSERT_EQ(kHeight, frame.height);
    struct Probe {
        int x, y;  // from the top left
        unsigned int rgba;
    };
    // Flipped to top-first rows, red covers x 0 to 15 and rows kHeight - 8 to kHeight - 1; the
    // probes hit two of its corners, the pixel one column right of it, the pixel one row above it,
    // and both top corners.
    const Probe probes[] = {
        {0, kHeight - 1, kRed},  {15, kHeight - 8, kRed}, {16, kHeight - 1, kBlue},
        {0, kHeight - 9, kBlue}, {0, 0, kBlue},           {kWidth - 1, 0, kBlue},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(p.rgba, frame.pixel(p.x, p.y)) << std::hex << "at " << std::dec << p.x << "," << p.y;
    }
    // Column kWidth is one past the last, so pixel must answer 0 there instead of reading on.
    EXPECT_EQ(0u, frame.pixel(kWidth, 0)) << "outside the frame";
}

TEST_F(GLTest, SurfaceViewReadsTheFrameDespiteAnEarlierGLError) {
    DrawMarkedFrame();
    // glEnable does not accept 0xFFFF, so GL holds an unread error when readPixels runs, and the
    // read must still succeed.
    glEnable(0xFFFF);  // an error of the frame's drawing, still pending
    m_view->swapBuffers();
    CCGLFrame frame;
    ASSERT_TRUE(m_view->readPixels(frame));
    // 0,0 is the top-left pixel, which the red block in the bottom rows does not reach.
    EXPECT_EQ(kBlue, frame.pixel(0, 0));
}

TEST_F(GLTest, SurfaceViewBufferFormats) {
    struct Case {
        bool stencil;
        GLenum depthFormat;
        GLint stencilBits;
    };
    // Without stencil the depth buffer is 16-bit and has no stencil bits; with stencil, one packed
    // format gives 24 depth bits and 8 stencil bits.
    const Case cases[] = {{false, GL_DEPTH_COMPONENT16, 0}, {true, GL_DEPTH24_STENCIL8_OES, 8}};
    for (const Case& c : cases) {
        // Each case opens its own 32 x 16 view, so the queries below read that view's framebuffer.
        OpenView(32, 16, c.stencil);
        ASSERT_TRUE(m_view);
        EXPECT_EQ(c.depthFormat, m_view->getDepthFormat());
        EXPECT_FALSE(m_view->isWindow());
        EXPECT_FALSE(m_view->isMultiSampling());
        GLint bits[5] = {0, 0, 0, 0, 0};
        glGetIntegerv(GL_RED_BITS, &bits[0]);
        glGetIntegerv(GL_ALPHA_BITS, &bits[1]);
        glGetIntegerv(GL_DEPTH_BITS, &bits[2]);
        glGetIntegerv(GL_STENCIL_BITS, &bits[3]);
        glGetIntegerv(GL_SAMPLES, &bits[4]);
        EXPECT_EQ(8, bits[0]);
        EXPECT_EQ(8, bits[1]);
        // Only a lower bound, since the implementation may give more depth bits than the format
        // names.
        EXPECT_GE(bits[2], 16);
        EXPECT_EQ(c.stencilBits, bits[3]) << "stencil " << c.stencil;
        EXPECT_EQ(0, bits[4]);
        CCGLFrame frame = Frame();
        EXPECT_EQ(32, frame.width);
        EXPECT_EQ(16, frame.height);
    }
}

TEST_F(GLTest, SurfaceViewScreenshotIsThePNGOfTheFrame) {
    DrawMarkedFrame();
    m_view->swapBuffers();
    rztest::TempDir dir;
    std::string path = dir / "shot.png";
    ASSERT_TRUE(m_view->saveScreenshot(path));
    CCGLFrame written;
    ASSERT_TRUE(ReadPNG(path, written));
    CCGLFrame drawn = Frame();
    EXPECT_EQ(drawn.width, written.width);
    EXPECT_EQ(drawn.height, written.height);
    EXPECT_TRUE(drawn.rgba == written.rgba);

    // Unwritable places and empty frames fail without leaving a file.
    EXPECT_FALSE(m_view->saveScreenshot(dir / "missing/dir/shot.png"));
    // A default frame has no pixels, so saving it must fail before any file exists.
    EXPECT_FALSE(ccSaveFramePNG(CCGLFrame(), dir / "empty.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));
}

TEST_F(GLTest, SurfaceViewRefusesBadOptionsAndDrawsWithoutMissingFeatures) {
    CloseView();
    CCGLViewOptions options;
    options.width = 0;
    EXPECT_EQ(nullptr, CCGLSurfaceView::create(options));
    EXPECT_EQ(nullptr, CCGLSurfaceView::sharedView());

    // A size past GL's renderbuffer limit leaves the framebuffer incomplete.
    options.width = 1 << 20;
    options.height = 1;
    // The failure messages go to stdout, which is captured so both can be checked.
    testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, CCGLSurfaceView::create(options));
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, output.find("Failed to make complete framebuffer object 0x")) << output;
    EXPECT_NE(std::string::npos, output.find("OpenGL ES 2.O is required.")) << output;
    EXPECT_EQ(nullptr, CCGLSurfaceView::sharedView());

    // Multisampling needs an extension Mesa lacks: the view draws without it.
    options.width = 16;
    options.height = 16;
    options.samples = 4;
    m_view.reset(CCGLSurfaceView::create(options));
    ASSERT_TRUE(m_view);
    // A successful create becomes the shared view, and destroying it through reset clears it
    // again.
    EXPECT_EQ(m_view.get(), CCGLSurfaceView::sharedView());
    EXPECT_FALSE(m_view->isMultiSampling());
    DrawMarkedFrame();
    // Row 15 is the bottom row of this 16 x 16 frame, so 0,15 lies in the red block even without
    // multisampling.
    EXPECT_EQ(kRed, Frame().pixel(0, 15));
    m_view.reset();
    EXPECT_EQ(nullptr, CCGLSurfaceView::sharedView());

    // A window asked for without DISPLAY: the view draws offscreen instead.
    const char* display = getenv("DISPLAY");
    // The value is copied first, since the pointer from getenv may not survive unsetenv.
    std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    options.samples = 0;
    options.window = true;
    m_view.reset(CCGLSurfaceView::create(options));
    // DISPLAY is restored before any ASSERT can end the test early, so later tests see it
    // unchanged.
    if (display) setenv("DISPLAY", saved.c_str(), 1);
    ASSERT_TRUE(m_view);
    EXPECT_FALSE(m_view->isWindow());
    EXPECT_EQ(nullptr, m_view->getWindow());
    EXPECT_TRUE(m_view->pollEvents());
}

TEST_F(GLTest, GLViewForwardsToTheSurfaceView) {
    CCEGLView* glView = CCEGLView::sharedOpenGLView();
    EXPECT_TRUE(glView->isOpenGLReady());
    glcount::reset();
    glView->swapBuffers();
    EXPECT_EQ(1u, glcount::total()) << "an offscreen swap is one flush";
    glView->setIMEKeyboardState(true);
    EXPECT_TRUE(m_view->isFirstResponder());
    glView->setIMEKeyboardState(false);
    EXPECT_FALSE(m_view->isFirstResponder());
    glView->end();
    // release gives up ownership without deleting, because end already destroyed the view and
    // reset would delete it a second time.
    m_view.release();  // end destroyed it
    EXPECT_FALSE(glView->isOpenGLReady());
    glView->swapBuffers();  // nothing left to swap: no crash
}

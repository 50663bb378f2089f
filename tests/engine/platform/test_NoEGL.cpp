// Without any EGL driver (glvnd pointed at a vendor file that does not exist) the
// view fails cleanly with its log lines, and the engine's GL view stays usable as
// a view that is not ready. Its own executable: the driver choice is per process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/CCEGLView.h"
#include "platform/CCGLSurfaceView.h"

using namespace e2d;

TEST(NoEGL, ViewCreationFailsWithItsLogLines) {
    setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/rz-no-vendor.json", 1);
    testing::internal::CaptureStdout();
    CCGLSurfaceView* view = CCGLSurfaceView::create(CCGLViewOptions());
    CCEGLView* glView = CCEGLView::sharedOpenGLView();  // tries a default view again
    std::string output = testing::internal::GetCapturedStdout();

    EXPECT_EQ(nullptr, view);
    EXPECT_EQ(nullptr, CCGLSurfaceView::sharedView());
    EXPECT_NE(std::string::npos, output.find("EGL: no display could be opened")) << output;
    EXPECT_NE(std::string::npos, output.find("OpenGL ES 2.O is required.")) << output;

    ASSERT_TRUE(glView);
    EXPECT_FALSE(glView->isOpenGLReady());
    EXPECT_TRUE(glView->getFrameSize().equals(CCSizeZero));
    glView->swapBuffers();
    glView->setIMEKeyboardState(true);
    glView->setDesignResolutionSize(640, 960, kResolutionNoBorder);
    glView->end();
    CCEGLView::purgeSharedOpenGLView();
}

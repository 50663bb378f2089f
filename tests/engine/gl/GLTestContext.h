// Test fixture: an offscreen GL view of 64 x 64 pixels (RGBA8, 16-bit depth), the
// state cache invalidated and the GL call counts zeroed. Skips (with the reason)
// only when no EGL display can be had at all.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/CCAutoreleasePool.h"
#include "gl/CCConfiguration.h"
#include "gl/CCDrawingPrimitives.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "gl/counting/GLCallCounter.h"
#include "kmmath/kmGLMatrix.h"
#include "platform/CCCommon.h"
#include "platform/CCEGLView.h"
#include "platform/CCGLSurfaceView.h"

namespace rztest {

class GLTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;

    void SetUp() override { OpenView(kWidth, kHeight); }

    void TearDown() override { CloseView(); }

    // Replaces the fixture's view with one of the given options.
    void OpenView(int width, int height, bool stencil = false) {
        CloseView();
        e2d::CCGLViewOptions options;
        options.width = width;
        options.height = height;
        options.stencil = stencil;
        m_view.reset(e2d::CCGLSurfaceView::create(options));
        if (!m_view) GTEST_SKIP() << "no EGL display or GLES2 context on this machine";
        e2d::ccGLInvalidateStateCache();
        e2d::glcount::reset();
    }

    void CloseView() {
        e2d::ccDrawReleaseShader();
        e2d::CCShaderCache::purgeSharedShaderCache();
        e2d::CCConfiguration::purgeSharedConfiguration();
        e2d::CCPoolManager::sharedPoolManager()->pop();
        e2d::ccGLInvalidateStateCache();
        e2d::CCEGLView::purgeSharedOpenGLView();
        e2d::CCEGLViewProtocol::resetTouchSlots();
        m_view.reset();
    }

    // One unit per pixel, origin bottom left, identity model-view; a black frame.
    static void PixelProjectionOnBlack() {
        kmGLMatrixMode(KM_GL_PROJECTION);
        kmGLLoadIdentity();
        kmMat4 ortho;
        kmMat4Ortho(&ortho, 0, kWidth, 0, kHeight, -1024, 1024);
        kmGLMultMatrix(&ortho);
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // RGBA pixel at (x, y), y counted from the bottom as GL does.
    static unsigned int PixelAt(int x, int y) {
        unsigned char rgba[4] = {0, 0, 0, 0};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return static_cast<unsigned>(rgba[0]) << 24 | rgba[1] << 16 | rgba[2] << 8 | rgba[3];
    }

    // The frame drawn last, read back through the view.
    e2d::CCGLFrame Frame() {
        e2d::CCGLFrame frame;
        EXPECT_TRUE(m_view->readPixels(frame));
        return frame;
    }

    std::unique_ptr<e2d::CCGLSurfaceView> m_view;
};

// Collects the reports made through the engine log hook while it lives.
class LogHookCapture {
public:
    LogHookCapture() {
        Lines().clear();
        e2d::CCSetLogHook(&Hook);
    }
    ~LogHookCapture() { e2d::CCSetLogHook(nullptr); }
    const std::vector<std::string>& lines() const { return Lines(); }

private:
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Hook(const char* format, ...) {
        char buffer[1024];
        va_list args;
        va_start(args, format);
        vsnprintf(buffer, sizeof(buffer), format, args);
        va_end(args);
        Lines().push_back(buffer);
    }
};

}  // namespace rztest

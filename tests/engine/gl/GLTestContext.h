// Test fixture: an offscreen GLES2 context with a 64 x 64 RGBA8 framebuffer, the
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
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "gl/counting/GLCallCounter.h"
#include "platform/CCCommon.h"
#include "platform/CCEGLContext.h"
#include "platform/CCES2Renderer.h"

namespace rztest {

class GLTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;

    void SetUp() override {
        m_context.reset(e2d::CCEGLContext::createOffscreen());
        if (!m_context) GTEST_SKIP() << "no EGL display or GLES2 context on this machine";
        m_renderer.reset(e2d::CCES2Renderer::create(GL_DEPTH_COMPONENT16, GL_RGBA8_OES, false, 0));
        ASSERT_TRUE(m_renderer);
        ASSERT_TRUE(m_renderer->resize(kWidth, kHeight));
        glViewport(0, 0, kWidth, kHeight);
        e2d::ccGLLoadExtensions();
        e2d::ccGLInvalidateStateCache();
        e2d::glcount::reset();
    }

    void TearDown() override {
        e2d::CCShaderCache::purgeSharedShaderCache();
        e2d::CCConfiguration::purgeSharedConfiguration();
        e2d::CCPoolManager::sharedPoolManager()->pop();
        e2d::ccGLInvalidateStateCache();
        m_renderer.reset();
        m_context.reset();
    }

    // RGBA pixel at (x, y), y counted from the bottom as GL does.
    static unsigned int PixelAt(int x, int y) {
        unsigned char rgba[4] = {0, 0, 0, 0};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return static_cast<unsigned>(rgba[0]) << 24 | rgba[1] << 16 | rgba[2] << 8 | rgba[3];
    }

    std::unique_ptr<e2d::CCEGLContext> m_context;
    std::unique_ptr<e2d::CCES2Renderer> m_renderer;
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

// GL drawing hot paths on the offscreen EGL view: the director's main loop drawing
// 5,000 solid rectangles with ccDrawSolidRect against a raw GLES2 loop drawing the
// same rectangles on the same kind of context; the view's cold start to its first
// read-back against bare EGL + GLES2 doing the same; and the GL calls an unchanged
// frame makes, counted through the GL call-counting layer.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <vector>

#include "OffscreenDirector.h"
#include "RatioReporter.h"
#include "base/CCAutoreleasePool.h"
#include "director/CCDirector.h"
#include "gl/CCDrawingPrimitives.h"
#include "gl/counting/GLCallCounter.h"
#include "nodes/CCNode.h"
#include "nodes/CCScene.h"
#include "platform/CCEGLView.h"
#include "platform/CCGLSurfaceView.h"

using namespace e2d;

namespace {

// The frame is 640 x 960. The engine's director and the bare context use the same size, so both
// sides fill and read the same number of pixels.
constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr int kRects = 5000;

// The rectangles every drawing benchmark draws: 24 x 16 points, spread over the frame.
struct Rect {
    // The bottom-left corner is (x0, y0), and (x1, y1) is that corner moved by 24 and 16 points.
    float x0, y0, x1, y1;
};

const std::vector<Rect>& Rects() {
    // The static is built on the first call only, so every drawing benchmark, engine or raw, draws
    // the very same 5,000 rectangles in the same order.
    static std::vector<Rect> rects = [] {
        std::vector<Rect> r;
        unsigned int seed = 12345;
        for (int i = 0; i < kRects; ++i) {
            // This is a linear congruential step on an unsigned value, so it wraps modulo 2^32.
            // The fixed seed gives the same sequence on every run.
            seed = seed * 1103515245u + 12345u;
            // The shift drops the 8 low bits before the modulo. x lies in 0..615, so x1 reaches at
            // most 639 and stays inside the 640-point width.
            float x = static_cast<float>((seed >> 8) % (kWidth - 24));
            seed = seed * 1103515245u + 12345u;
            // y lies in 0..943, so y1 reaches at most 959, inside the 960-point height.
            float y = static_cast<float>((seed >> 8) % (kHeight - 16));
            r.push_back({x, y, x + 24, y + 16});
        }
        return r;
    }();
    return rects;
}

// ----- the engine: director, scene, view -----

class RectsNode : public CCNode {
public:
    void draw() override {
        // Each draw makes one ccDrawSolidRect call per rectangle, 5,000 calls in all, every one
        // opaque red, like the uniform colour of the raw program.
        for (const Rect& r : Rects()) ccDrawSolidRect(CCPoint(r.x0, r.y0), CCPoint(r.x1, r.y1), ccc4f(1, 0, 0, 1));
    }
};

// The offscreen director running the rectangles' scene.
class EngineScene {
public:
    EngineScene() : m_director(kWidth, kHeight) {
        // If the director has no context, no scene is built. Callers must check ok() and skip
        // before calling frame().
        if (!m_director.ok()) return;
        CCScene* scene = CCScene::create();
        RectsNode* node = new RectsNode();
        scene->addChild(node);
        // The node is released right after addChild, so the scene is left as its holder.
        node->release();
        CCDirector::sharedDirector()->runWithScene(scene);
    }
    bool ok() const { return m_director.ok(); }
    // One frame finished on the GPU, as the raw loop below finishes each of its frames.
    void frame() {
        m_director.frame();
        m_director.finish();
    }

private:
    rzbench::COffscreenDirector m_director;
};

void GL_DirectorSolidRects(benchmark::State& state) {
    EngineScene scene;
    if (!scene.ok()) return state.SkipWithError("no EGL context");
    // A first untimed frame pays the one-time setup, so the timed loop measures steady frames
    // only. Items processed counts rectangles drawn.
    scene.frame();
    for (auto _ : state) scene.frame();
    state.SetItemsProcessed(state.iterations() * kRects);
}

// GL calls of a frame of the unchanged scene, per kind, as counters.
void GL_DirectorUnchangedFrameCalls(benchmark::State& state) {
    EngineScene scene;
    if (!scene.ok()) return state.SkipWithError("no EGL context");
    // Two untimed frames come before the counters are reset, so the counts cover only frames of a
    // scene that no longer changes.
    scene.frame();
    scene.frame();
    glcount::reset();
    for (auto _ : state) scene.frame();
    double frames = static_cast<double>(state.iterations());
    // The per-rectangle calls are counted as draws. The clear, flush and finish calls that close a
    // frame are counted as swap. Whatever is left of the total becomes other_calls_per_frame, the
    // overhead per frame beyond drawing.
    double draws = glcount::calls("glDrawArrays") + glcount::calls("glVertexAttribPointer");
    double swap = glcount::calls("glClear") + glcount::calls("glFlush") + glcount::calls("glFinish");
    state.counters["gl_calls_per_frame"] = glcount::total() / frames;
    state.counters["draw_calls_per_frame"] = glcount::calls("glDrawArrays") / frames;
    state.counters["other_calls_per_frame"] = (glcount::total() - draws - swap) / frames;
}

// ----- the reference: bare EGL and GLES2 -----

// A surfaceless GLES2 context with an RGBA8 + depth16 framebuffer, made by hand.
class BareContext {
public:
    BareContext() {
        // The surfaceless platform needs no window. If the display or its initialisation fails,
        // m_ok stays false and the destructor does nothing, because m_context is still
        // EGL_NO_CONTEXT.
        m_display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (m_display == EGL_NO_DISPLAY || !eglInitialize(m_display, nullptr, nullptr)) return;
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        // The context is made without a config and bound with no surface. Nothing has a default
        // framebuffer, so rendering needs the framebuffer object built below.
        m_context = eglCreateContext(m_display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (m_context == EGL_NO_CONTEXT) return;
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context);
        // One framebuffer gets two renderbuffers: index 0 is the RGBA8 colour buffer and index 1
        // is the 16-bit depth buffer, both sized to the frame.
        glGenFramebuffers(1, &m_framebuffer);
        glGenRenderbuffers(2, m_renderbuffers);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_renderbuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_renderbuffers[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, m_renderbuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_renderbuffers[1]);
        glViewport(0, 0, kWidth, kHeight);
        // ok() is true only when the framebuffer is complete. The engine's benchmarks skip on the
        // same kind of failure.
        m_ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    ~BareContext() {
        // Cleanup runs only when a context was made. The GL objects are deleted while the context
        // is still current, before it is unbound and destroyed.
        if (m_context == EGL_NO_CONTEXT) return;
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteRenderbuffers(2, m_renderbuffers);
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_display, m_context);
    }
    bool ok() const { return m_ok; }

private:
    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT;
    GLuint m_framebuffer = 0;
    GLuint m_renderbuffers[2] = {0, 0};
    bool m_ok = false;
};

GLuint Compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// A uniform-colour program with an orthographic projection of the frame.
GLuint RectProgram() {
    GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER,
                                    "attribute vec4 a_position;\nuniform mat4 u_mvp;\n"
                                    "void main() { gl_Position = u_mvp * a_position; }\n"));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER,
                                    "precision mediump float;\nuniform vec4 u_color;\n"
                                    "void main() { gl_FragColor = u_color; }\n"));
    glBindAttribLocation(program, 0, "a_position");
    glLinkProgram(program);
    glUseProgram(program);
    // The matrix is column-major. x maps to x * 2 / 640 - 1, so x = 0 gives -1 and x = 640 gives
    // +1. y maps the same way over 960, and the -1, -1 in the last column is the translation.
    const GLfloat ortho[16] = {2.0f / kWidth, 0, 0, 0, 0, 2.0f / kHeight, 0, 0, 0, 0, -1.0f / 1024, 0, -1, -1, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(program, "u_mvp"), 1, GL_FALSE, ortho);
    glUniform4f(glGetUniformLocation(program, "u_color"), 1, 0, 0, 1);
    // Attribute 0 is enabled once here. The raw loop then only repoints it at a client-side array
    // for each rectangle.
    glEnableVertexAttribArray(0);
    return program;
}

void GL_Reference_RawSolidRects(benchmark::State& state) {
    BareContext context;
    if (!context.ok()) return state.SkipWithError("no EGL context");
    GLuint program = RectProgram();
    // Blending stays on for every rectangle. With alpha 1 the result equals the plain colour, but
    // the blend work is still done.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    GLfloat vertices[8];
    auto frame = [&] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const Rect& r : Rects()) {
            const GLfloat quad[8] = {r.x0, r.y0, r.x1, r.y0, r.x1, r.y1, r.x0, r.y1};
            // The quad is copied into one buffer that outlives the loop, and glVertexAttribPointer
            // is pointed at that buffer for each rectangle.
            std::copy(quad, quad + 8, vertices);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, vertices);
            // Four vertices drawn as a fan make the two triangles of the rectangle.
            glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        }
        glFlush();
        glFinish();
    };
    // This untimed first frame plays the role of the engine side's warm-up frame.
    frame();
    for (auto _ : state) frame();
    state.SetItemsProcessed(state.iterations() * kRects);
    // The program is deleted before the context, which the context's destructor destroys at the
    // end of scope.
    glDeleteProgram(program);
}

// ----- cold start to the first read-back -----

void GL_ViewColdStartToReadBack(benchmark::State& state) {
    // Every iteration creates the view, clears, swaps, reads back and deletes it, so each one
    // times a full cold start.
    for (auto _ : state) {
        CCGLViewOptions options;
        options.width = kWidth;
        options.height = kHeight;
        CCGLSurfaceView* view = CCGLSurfaceView::create(options);
        if (!view) return state.SkipWithError("no EGL context");
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        view->swapBuffers();
        CCGLFrame frame;
        view->readPixels(frame);
        // DoNotOptimize keeps the read-back buffer from being discarded as unused.
        benchmark::DoNotOptimize(frame.rgba.data());
        delete view;
    }
}

void GL_Reference_BareEGLColdStartToReadBack(benchmark::State& state) {
    const size_t rowBytes = static_cast<size_t>(kWidth) * 4;
    for (auto _ : state) {
        // A program starting cold has no buffer for the pixels yet.
        std::vector<unsigned char> pixels(rowBytes * kHeight);
        std::vector<unsigned char> row(rowBytes);
        // The context is constructed here and destroyed at the end of each iteration, matching the
        // view's create and delete.
        BareContext context;
        if (!context.ok()) return state.SkipWithError("no EGL context");
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFlush();
        // glReadPixels returns the bottom row first. The loop below swaps rows so the buffer
        // starts with the top row, as a read-back into an image would.
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // Rows are swapped pairwise until the indices meet. With 960 rows that is 480 swaps, and
        // no middle row is left over.
        for (int top = 0, bottom = kHeight - 1; top < bottom; ++top, --bottom) {  // top row first
            std::copy_n(&pixels[top * rowBytes], rowBytes, row.data());
            std::copy_n(&pixels[bottom * rowBytes], rowBytes, &pixels[top * rowBytes]);
            std::copy_n(row.data(), rowBytes, &pixels[bottom * rowBytes]);
        }
        benchmark::DoNotOptimize(pixels.data());
    }
}

BENCHMARK(GL_DirectorSolidRects)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GL_Reference_RawSolidRects)->Unit(benchmark::kMillisecond)->UseRealTime();
// A fixed 20 iterations keeps the per-frame call averages from being spread over a varying number
// of frames.
BENCHMARK(GL_DirectorUnchangedFrameCalls)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(GL_ViewColdStartToReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GL_Reference_BareEGLColdStartToReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintSummary(const rzbench::CRatioReporter& r) {
    // The names carry /real_time because UseRealTime adds that suffix to each benchmark's name.
    r.TimeRatio("GL_DirectorSolidRects/real_time", "GL_Reference_RawSolidRects/real_time", "(aim <= 1.5)");
    r.TimeRatio("GL_ViewColdStartToReadBack/real_time", "GL_Reference_BareEGLColdStartToReadBack/real_time",
                "(aim <= 1.3)");
}

}  // namespace

int main(int argc, char** argv) {
    const int rc = rzbench::RunWithRatios(argc, argv, PrintSummary);
    // The pool is purged after all runs, once no benchmark still uses the autoreleased objects.
    CCPoolManager::purgePoolManager();
    return rc;
}

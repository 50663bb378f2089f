// A thin GL call-counting layer for tests and benchmarks. Linking the e2d_glcount
// object library into an executable puts a counting stand-in in front of every
// GLES2 entry point (and the vertex-array extension procedures handed out by
// eglGetProcAddress); each forwards to the real driver.
#pragma once

namespace e2d {
namespace glcount {

// GL calls made since the last reset.
unsigned long total();
// Calls of one entry point (e.g. "glUseProgram") since the last reset.
unsigned long calls(const char* name);
// eglSwapBuffers calls since the last reset (not counted as GL calls).
unsigned long swaps();
// Sets every count to 0.
void reset();

}  // namespace glcount
}  // namespace e2d

// kmMat4Multiply and the GL matrix stack's push, multiply and pop cycle, against a
// plain 4 x 4 product written out in loops.
#include <benchmark/benchmark.h>

#include "kmmath/kmGLMatrix.h"
#include "kmmath/kmMat4.h"

namespace {

// Two well-scaled matrices whose products neither overflow nor vanish.
void makePair(kmMat4* a, kmMat4* b) {
    // Rotations of +0.01 and -0.01 radians about the same axis nearly cancel, and the values put
    // into elements 12 and 13 make the product differ from a pure rotation.
    kmVec3 axis = {0.3f, 0.5f, 0.8f};
    kmMat4AxisRotation(a, &axis, 0.01f);
    a->mat[12] = 1;
    kmMat4AxisRotation(b, &axis, -0.01f);
    b->mat[13] = -1;
}

void plainProduct(float* out, const float* m1, const float* m2) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0;
            // Column-major indexing: element (row r, column c) lives at 4 * c + r, so out = m1 *
            // m2 in the same layout as kmMat4.mat.
            for (int k = 0; k < 4; ++k) sum += m1[4 * k + r] * m2[4 * c + k];
            out[4 * c + r] = sum;
        }
}

void KmMat4_Reference_PlainProduct(benchmark::State& state) {
    kmMat4 a, b, out;
    makePair(&a, &b);
    for (auto _ : state) {
        // Marks the inputs as possibly changed on every pass, so the product can't be computed
        // once and hoisted out of the loop.
        benchmark::DoNotOptimize(&a);
        benchmark::DoNotOptimize(&b);
        plainProduct(out.mat, a.mat, b.mat);
        benchmark::DoNotOptimize(&out);
        benchmark::ClobberMemory();
    }
}

void KmMat4_Multiply(benchmark::State& state) {
    kmMat4 a, b, out;
    makePair(&a, &b);
    for (auto _ : state) {
        benchmark::DoNotOptimize(&a);
        benchmark::DoNotOptimize(&b);
        kmMat4Mul(&out, &a, &b);
        benchmark::DoNotOptimize(&out);
        benchmark::ClobberMemory();
    }
}

void KmGL_PushMultiplyPop(benchmark::State& state) {
    kmMat4 a, b;
    makePair(&a, &b);
    // Starts from empty matrix stacks, so the loaded matrix is the only modelview entry.
    kmGLFreeAll();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadMatrix(&a);
    for (auto _ : state) {
        benchmark::DoNotOptimize(&b);
        kmGLPushMatrix();
        kmGLMultMatrix(&b);
        // Pop restores a as the top after each push and multiply, so the stack depth and the
        // matrices involved are the same on every iteration.
        kmGLPopMatrix();
        benchmark::ClobberMemory();
    }
    kmGLFreeAll();
}

BENCHMARK(KmMat4_Reference_PlainProduct);
BENCHMARK(KmMat4_Multiply);
BENCHMARK(KmGL_PushMultiplyPop);

}  // namespace

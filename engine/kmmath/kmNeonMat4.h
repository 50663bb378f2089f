// The 4 x 4 product kernel under every matrix multiply: SSE2 on x86, NEON on ARM, a
// plain loop elsewhere. All three add the four weighted columns in the same order,
// so they agree. Inline, so that the callers' products compile into one routine.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__SSE__)
#include <xmmintrin.h>
#elif defined(__ARM_NEON)
#include <arm_neon.h>
#endif

// out = b x a for column-major a, b and out: out[4j + i] = sum_k b[4k + i] * a[4j + k].
// Each output column is b's columns weighted by one column of a. b is read whole
// before anything is stored, so out may be b; out must not be a.
inline void kmNeonMat4Mul(const float* a, const float* b, float* out) {
#if defined(__SSE2__)
    // a's column in one load, each weight spread from it by one shuffle that leaves
    // the column in place (instead of a load and a shuffle per weight).
    const __m128 b0 = _mm_loadu_ps(b);
    const __m128 b1 = _mm_loadu_ps(b + 4);
    const __m128 b2 = _mm_loadu_ps(b + 8);
    const __m128 b3 = _mm_loadu_ps(b + 12);
    for (int j = 0; j < 4; ++j) {
        const __m128i col = _mm_castps_si128(_mm_loadu_ps(a + 4 * j));
        __m128 r = _mm_mul_ps(b0, _mm_castsi128_ps(_mm_shuffle_epi32(col, 0x00)));
        r = _mm_add_ps(r, _mm_mul_ps(b1, _mm_castsi128_ps(_mm_shuffle_epi32(col, 0x55))));
        r = _mm_add_ps(r, _mm_mul_ps(b2, _mm_castsi128_ps(_mm_shuffle_epi32(col, 0xAA))));
        r = _mm_add_ps(r, _mm_mul_ps(b3, _mm_castsi128_ps(_mm_shuffle_epi32(col, 0xFF))));
        _mm_storeu_ps(out + 4 * j, r);
    }
#elif defined(__ARM_NEON)
    const float32x4_t b0 = vld1q_f32(b);
    const float32x4_t b1 = vld1q_f32(b + 4);
    const float32x4_t b2 = vld1q_f32(b + 8);
    const float32x4_t b3 = vld1q_f32(b + 12);
    for (int j = 0; j < 4; ++j) {
        const float* col = a + 4 * j;
        float32x4_t r = vmulq_n_f32(b0, col[0]);
        r = vaddq_f32(r, vmulq_n_f32(b1, col[1]));
        r = vaddq_f32(r, vmulq_n_f32(b2, col[2]));
        r = vaddq_f32(r, vmulq_n_f32(b3, col[3]));
        vst1q_f32(out + 4 * j, r);
    }
#else
    float bCopy[16];
    for (int i = 0; i < 16; ++i) bCopy[i] = b[i];
    b = bCopy;
    for (int j = 0; j < 4; ++j) {
        const float* col = a + 4 * j;
        for (int i = 0; i < 4; ++i) {
            out[4 * j + i] = b[i] * col[0] + b[4 + i] * col[1] + b[8 + i] * col[2] + b[12 + i] * col[3];
        }
    }
#endif
}

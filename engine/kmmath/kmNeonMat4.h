// The 4 x 4 product kernel under every matrix multiply: vectorised on 4-float
// lanes where the CPU has them, a plain loop computing the same sums elsewhere.
#pragma once

// out = b x a for column-major a, b and out: out[4j + i] = sum_k b[4k + i] * a[4j + k].
// Each output column is b's columns weighted by one column of a. out must not
// overlap a or b.
void kmNeonMat4Mul(const float* a, const float* b, float* out);

// Matrix and vector maths: products, inverse, projections, rotations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "kmmath/kmMat4.h"
#include "kmmath/kmNeonMat4.h"
#include "kmmath/kmVec4.h"

namespace {

// Entries are drawn uniformly from -4 to 4.
kmMat4 randomMatrix(std::mt19937& rng) {
    std::uniform_real_distribution<float> dist(-4.0f, 4.0f);
    kmMat4 m;
    for (float& e : m.mat) e = dist(rng);
    return m;
}

// Textbook product m1 x m2 in column-major storage.
kmMat4 referenceProduct(const kmMat4& m1, const kmMat4& m2) {
    // Entry (row, c) is stored at `4*c + row` and is summed in double, which gives the tests a
    // precise reference.
    kmMat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += double(m1.mat[4 * k + row]) * m2.mat[4 * c + k];
            r.mat[4 * c + row] = float(sum);
        }
    return r;
}

void expectNear(const kmMat4& a, const kmMat4& b, float tol) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.mat[i], b.mat[i], tol) << "index " << i;
}

kmMat4 identity() {
    kmMat4 m;
    return *kmMat4SetIdentity(&m);
}

kmMat4 filled(float v) {
    kmMat4 m;
    for (float& e : m.mat) e = v;
    return m;
}

}  // namespace

// `t * s` scales first and then translates, so (1, 1, 1) maps to (3, 4, 5); the translation sits
// in `mat[12..14]`.
TEST(KmMat4, TranslateTimesScaleMapsPointLikeTheEngine) {
    kmMat4 t, s, ts;
    kmMat4Translate(&t, 1, 2, 3);
    kmMat4Scale(&s, 2, 2, 2);
    kmMat4Mul(&ts, &t, &s);
    kmVec3 p = {1, 1, 1};
    kmVec3TransformPoint(&p, &p, &ts);
    EXPECT_FLOAT_EQ(3, p.x);
    EXPECT_FLOAT_EQ(4, p.y);
    EXPECT_FLOAT_EQ(5, p.z);
    EXPECT_FLOAT_EQ(1, t.mat[12]);
    EXPECT_FLOAT_EQ(3, t.mat[14]);
}

// 50 random pairs; output aliased to either input, or to both, must give the same bits as a
// separate output.
TEST(KmMat4, ProductMatchesReferenceAndAllowsAliasedOutput) {
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        kmMat4 a = randomMatrix(rng), b = randomMatrix(rng), out;
        kmMat4 expected = referenceProduct(a, b);
        EXPECT_EQ(&out, kmMat4Mul(&out, &a, &b));
        expectNear(out, expected, 1e-4f);

        kmMat4 left = a, right = b;
        kmMat4Mul(&left, &left, &b);
        kmMat4Mul(&right, &a, &right);
        EXPECT_EQ(0, std::memcmp(&out, &left, sizeof out));
        EXPECT_EQ(0, std::memcmp(&out, &right, sizeof out));

        kmMat4 square = a;
        kmMat4Mul(&square, &square, &square);
        expectNear(square, referenceProduct(a, a), 1e-4f);
    }
}

// Called as `(a, b, out)`, the kernel computes `b x a`; the test expects the same result when the
// output is `b` itself.
TEST(KmMat4, KernelComputesBTimesA) {
    std::mt19937 rng(11);
    kmMat4 a = randomMatrix(rng), b = randomMatrix(rng), out;
    kmNeonMat4Mul(a.mat, b.mat, out.mat);
    expectNear(out, referenceProduct(b, a), 1e-4f);
    kmNeonMat4Mul(a.mat, b.mat, b.mat);  // b is read whole before anything is stored
    EXPECT_EQ(0, std::memcmp(&out, &b, sizeof out));
}

// The vector kernels weight b's columns in the plain loop's order, so each output is
// the same float, bit for bit, as the sum written out term by term.
TEST(KmMat4, KernelAgreesBitForBitWithThePlainSum) {
    // 40 random pairs, plus zeros, negative zeros, values that overflow and values that underflow.
    std::mt19937 rng(29);
    std::vector<std::pair<kmMat4, kmMat4>> pairs;
    for (int round = 0; round < 40; ++round) pairs.emplace_back(randomMatrix(rng), randomMatrix(rng));
    pairs.emplace_back(filled(0), randomMatrix(rng));
    pairs.emplace_back(filled(-0.0f), filled(-0.0f));
    pairs.emplace_back(filled(1e30f), filled(1e30f));    // overflows to infinity alike
    pairs.emplace_back(filled(1e-30f), filled(3e-20f));  // underflows alike
    for (const auto& p : pairs) {
        const float* a = p.first.mat;
        const float* b = p.second.mat;
        float plain[16];
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                // Column i of b is weighted by `a[4j]` through `a[4j+3]` and added in that order;
                // a bitwise match requires the kernel to round in the same sequence.
                float sum = b[i] * a[4 * j];
                sum += b[4 + i] * a[4 * j + 1];
                sum += b[8 + i] * a[4 * j + 2];
                sum += b[12 + i] * a[4 * j + 3];
                plain[4 * j + i] = sum;
            }
        kmMat4 out;
        kmNeonMat4Mul(a, b, out.mat);
        EXPECT_EQ(0, std::memcmp(plain, out.mat, sizeof plain));
    }
}

TEST(KmMat4, InverseOfRegularMatrices) {
    std::mt19937 rng(3);
    // Ones at column-major indices 1, 4, 11 and 14 swap x with y and z with w; the diagonal is all
    // zero.
    kmMat4 permutation = filled(0);  // zero diagonal: needs row swaps
    permutation.mat[1] = permutation.mat[4] = permutation.mat[11] = permutation.mat[14] = 1;
    kmMat4 scaled;
    kmMat4Scale(&scaled, 4, 0.5f, -2);
    kmMat4 cases[] = {identity(), permutation, scaled, randomMatrix(rng), randomMatrix(rng), randomMatrix(rng)};
    for (const kmMat4& m : cases) {
        kmMat4 inv, product;
        ASSERT_EQ(&inv, kmMat4Invert(&inv, &m));
        kmMat4Mul(&product, &m, &inv);
        // Both `m x inv` and `inv x m` must be within 2e-4 of identity.
        expectNear(product, identity(), 2e-4f);
        kmMat4Mul(&product, &inv, &m);
        expectNear(product, identity(), 2e-4f);
    }
    // Inverting in place gives the reciprocal scales: 1/4 = 0.25 and 1/-2 = -0.5.
    kmMat4 inPlace = scaled;
    kmMat4Invert(&inPlace, &inPlace);
    EXPECT_FLOAT_EQ(0.25f, inPlace.mat[0]);
    EXPECT_FLOAT_EQ(-0.5f, inPlace.mat[10]);
}

TEST(KmMat4, InverseOfSingularMatrixIsNullAndLeavesOutput) {
    kmMat4 zero = filled(0);
    kmMat4 ones = filled(1);
    kmMat4 flat;
    kmMat4Scale(&flat, 1, 0, 1);
    // Setting indices 1 and 4 makes rows 0 and 1 both (1, 1, 0, 0).
    kmMat4 twinRows = identity();  // row 1 equals row 0
    twinRows.mat[4] = 1;
    twinRows.mat[1] = 1;
    kmMat4 notANumber = filled(NAN);
    // Each matrix is singular or NaN; the inverse must return null and leave every output entry at
    // 42.
    for (const kmMat4& m : {zero, ones, flat, twinRows, notANumber}) {
        kmMat4 out = filled(42);
        EXPECT_EQ(nullptr, kmMat4Invert(&out, &m));
        for (float e : out.mat) EXPECT_EQ(42, e);
    }
}

TEST(KmMat4, PerspectiveAndDegenerateInputs) {
    kmMat4 p;
    // fov 60, aspect 2, near 1, far 101. Expected: `[0] = cot(30°)/2`, `[5] = cot(30°)`, `[10] =
    // (far+near)/(near-far) = -102/100`, `[11] = -1`, `[14] = 2*far*near/(near-far) = -202/100`.
    ASSERT_EQ(&p, kmMat4Perspective(&p, 60, 2, 1, 101));
    // Uses the same degree factor that `kmDegToRad` applies (180 degrees gives 3.14154 below), so
    // the expected cotangent matches.
    float cot = std::cos(30 * 0.017453f) / std::sin(30 * 0.017453f);
    EXPECT_NEAR(cot / 2, p.mat[0], 1e-5f);
    EXPECT_NEAR(cot, p.mat[5], 1e-5f);
    EXPECT_FLOAT_EQ(-102.0f / 100, p.mat[10]);
    EXPECT_FLOAT_EQ(-1, p.mat[11]);
    EXPECT_FLOAT_EQ(-202.0f / 100, p.mat[14]);
    EXPECT_FLOAT_EQ(0, p.mat[15]);

    struct {
        float fov, aspect, zNear, zFar;
    } degenerate[] = {
        {60, 1.5f, 10, 10},  // zNear == zFar
        {0, 1.5f, 1, 100},   // zero field of view: sine 0
        {60, 0, 1, 100},     // zero aspect
    };
    // Each degenerate input returns null and leaves every output entry at 7.
    for (const auto& d : degenerate) {
        kmMat4 out = filled(7);
        EXPECT_EQ(nullptr, kmMat4Perspective(&out, d.fov, d.aspect, d.zNear, d.zFar));
        for (float e : out.mat) EXPECT_EQ(7, e);
    }
}

// The box is x 0..640, y 0..960, near -1024, far 1024. Depth maps as `-z/1024`, so z = 1024 lands
// on -1 and z = -1024 on 1, and the box centre goes to the origin.
TEST(KmMat4, OrthoMapsBoxCornersToUnitCube) {
    kmMat4 o;
    kmMat4Ortho(&o, 0, 640, 0, 960, -1024, 1024);
    kmVec3 corners[][2] = {{{0, 0, 1024}, {-1, -1, -1}}, {{640, 960, -1024}, {1, 1, 1}}, {{320, 480, 0}, {0, 0, 0}}};
    for (auto& c : corners) {
        kmVec3 r;
        kmVec3TransformPoint(&r, &c[0], &o);
        EXPECT_NEAR(c[1].x, r.x, 1e-6f);
        EXPECT_NEAR(c[1].y, r.y, 1e-6f);
        EXPECT_NEAR(c[1].z, r.z, 1e-6f);
    }
}

// The axes have lengths 5, 2 and 3, and the results must match unit axes, so the axis is
// normalised; each quarter turn is counterclockwise seen from the axis tip.
TEST(KmMat4, RotationIsCounterClockwiseAboutNormalisedAxis) {
    struct {
        kmVec3 axis;
        kmVec3 in;
        kmVec3 out;
    } cases[] = {
        {{0, 0, 5}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {{2, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 3, 0}, {0, 0, 1}, {1, 0, 0}},
    };
    for (auto& c : cases) {
        kmMat4 r;
        kmMat4AxisRotation(&r, &c.axis, kmDegToRad(90));
        kmVec3 got;
        kmVec3TransformPoint(&got, &c.in, &r);
        EXPECT_NEAR(c.out.x, got.x, 1e-4f);
        EXPECT_NEAR(c.out.y, got.y, 1e-4f);
        EXPECT_NEAR(c.out.z, got.z, 1e-4f);
    }
}

// The eye maps to the origin and the target, 10 units ahead, to z = -10. A point one unit along +x
// maps to x = 1, and the up vector of length 2 works like a unit one.
TEST(KmMat4, LookAtMovesEyeToOriginLookingDownMinusZ) {
    kmVec3 eye = {3, 4, 10}, center = {3, 4, 0}, up = {0, 2, 0};
    kmMat4 v;
    kmMat4LookAtView(&v, &eye, &center, &up);
    kmVec3 p;
    kmVec3TransformPoint(&p, &eye, &v);
    EXPECT_NEAR(0, p.x, 1e-5f);
    EXPECT_NEAR(0, p.y, 1e-5f);
    EXPECT_NEAR(0, p.z, 1e-5f);
    kmVec3TransformPoint(&p, &center, &v);
    EXPECT_NEAR(-10, p.z, 1e-5f);
    kmVec3 right = {4, 4, 0};
    kmVec3TransformPoint(&p, &right, &v);
    EXPECT_NEAR(1, p.x, 1e-5f);
}

TEST(KmMat4, ScalarAndVectorHelpers) {
    // `kmDegToRad` uses a truncated factor, so 180 degrees is 3.14154 rather than float pi.
    EXPECT_FLOAT_EQ(3.14154f, kmDegToRad(180));
    EXPECT_NE(float(M_PI), kmDegToRad(180));
    EXPECT_FLOAT_EQ(6.25f, kmSquare(2.5f));

    kmVec3 a = {3, 4, 12};
    EXPECT_FLOAT_EQ(13, kmVec3Len(&a));
    kmVec3 u;
    kmVec3Unit(&u, &a);
    EXPECT_NEAR(1, kmVec3Len(&u), 1e-6f);
    kmVec3 zero = {0, 0, 0};
    // Normalising a zero vector gives non-finite components.
    kmVec3Unit(&u, &zero);
    EXPECT_FALSE(std::isfinite(u.x));

    kmVec3 x = {1, 0, 0}, y = {0, 1, 0}, z;
    kmVec3CrossProduct(&z, &x, &y);
    EXPECT_FLOAT_EQ(1, z.z);
    kmVec3Sub(&z, &a, &x);
    EXPECT_FLOAT_EQ(2, z.x);
    EXPECT_EQ(&a, kmVec3Copy(&a, &a));

    kmMat4 t;
    kmMat4Translate(&t, 1, 2, 3);
    kmVec4 v, r;
    kmVec4Set(&v, 1, 1, 1, 1);
    // (1, 1, 1, 1) times a translation by (1, 2, 3) gives (2, 3, 4, 1), and an aliased output gets
    // the same product.
    kmVec4MulMat4(&r, &v, &t);
    EXPECT_FLOAT_EQ(2, r.x);
    EXPECT_FLOAT_EQ(4, r.z);
    kmVec4MulMat4(&v, &v, &t);  // aliased output still gets the product
    EXPECT_FLOAT_EQ(3, v.y);
    EXPECT_FLOAT_EQ(1, v.w);
}

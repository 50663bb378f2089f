// 4 x 4 matrix operations.
#include "kmmath/kmMat4.h"

#include <cmath>
#include <cstring>

#include "kmmath/kmNeonMat4.h"

namespace {

// Element of row r, column c.
inline kmScalar& at(kmMat4* m, int r, int c) { return m->mat[4 * c + r]; }

void swapRows(kmMat4* m, int r1, int r2) {
    for (int c = 0; c < 4; ++c) {
        kmScalar t = at(m, r1, c);
        at(m, r1, c) = at(m, r2, c);
        at(m, r2, c) = t;
    }
}

void swapColumns(kmMat4* m, int c1, int c2) {
    for (int r = 0; r < 4; ++r) {
        kmScalar t = at(m, r, c1);
        at(m, r, c1) = at(m, r, c2);
        at(m, r, c2) = t;
    }
}

// Gauss-Jordan elimination with full pivoting: a becomes its inverse, b is carried
// along. False when a pivot is zero (or no pivot can be chosen, as with NaNs).
bool gaussJordan(kmMat4* a, kmMat4* b) {
    // pivotUsed marks each index already pivoted, both as a row and as a column. rowOf and colOf
    // record each round's choice so that the swaps can be undone at the end.
    int pivotUsed[4] = {0, 0, 0, 0};
    int rowOf[4];
    int colOf[4];
    for (int round = 0; round < 4; ++round) {
        kmScalar big = 0.0f;
        int prow = -1;
        int pcol = -1;
        for (int r = 0; r < 4; ++r) {
            if (pivotUsed[r]) continue;
            for (int c = 0; c < 4; ++c) {
                if (pivotUsed[c]) continue;
                kmScalar mag = std::fabs(at(a, r, c));
                if (mag >= big) {  // among equal magnitudes the last one scanned
                    big = mag;
                    prow = r;
                    pcol = c;
                }
            }
        }
        if (prow < 0) return false;
        pivotUsed[pcol] = 1;
        // The pivot is moved onto the diagonal by swapping rows in a and b alike. The matching
        // column swap waits for the final loop.
        if (prow != pcol) {
            swapRows(a, prow, pcol);
            swapRows(b, prow, pcol);
        }
        rowOf[round] = prow;
        colOf[round] = pcol;
        if (at(a, pcol, pcol) == 0.0f) return false;

        // The inversion happens in place. The pivot cell is set to 1 before the row is scaled, so
        // afterwards it holds 1/pivot, which is the inverse's entry.
        kmScalar inv = 1.0f / at(a, pcol, pcol);
        at(a, pcol, pcol) = 1.0f;
        for (int c = 0; c < 4; ++c) {
            at(a, pcol, c) *= inv;
            at(b, pcol, c) *= inv;
        }
        for (int r = 0; r < 4; ++r) {
            if (r == pcol) continue;
            // The cell in the pivot column is zeroed before the row update, so it ends as -factor
            // * inv, the inverse's entry there.
            kmScalar factor = at(a, r, pcol);
            at(a, r, pcol) = 0.0f;
            for (int c = 0; c < 4; ++c) {
                at(a, r, c) -= at(a, pcol, c) * factor;
                at(b, r, c) -= at(b, pcol, c) * factor;
            }
        }
    }
    // Row swaps made during elimination turn into column swaps of the inverse, undone in the
    // reverse order of the rounds.
    for (int round = 3; round >= 0; --round) {
        if (rowOf[round] != colOf[round]) swapColumns(a, rowOf[round], colOf[round]);
    }
    return true;
}

}  // namespace

kmMat4* kmMat4SetIdentity(kmMat4* out) {
    std::memset(out->mat, 0, sizeof(out->mat));
    out->mat[0] = out->mat[5] = out->mat[10] = out->mat[15] = 1.0f;
    return out;
}

kmMat4* kmMat4Assign(kmMat4* out, const kmMat4* in) {
    if (out == in) {
        kmReportMisuse("You have tried to self-assign!!");
        return out;
    }
    std::memcpy(out->mat, in->mat, sizeof(out->mat));
    return out;
}

// The kernel computes b x a, so m2 is passed as a and m1 as b. When out is m2, the kernel's a, the
// product goes through a temporary instead.
kmMat4* kmMat4Mul(kmMat4* out, const kmMat4* m1, const kmMat4* m2) {
    if (out != m2) {  // the kernel reads m1 whole before storing, so out may be m1
        kmNeonMat4Mul(m2->mat, m1->mat, out->mat);
        return out;
    }
    kmScalar product[16];
    kmNeonMat4Mul(m2->mat, m1->mat, product);
    std::memcpy(out->mat, product, sizeof(product));
    return out;
}

kmMat4* kmMat4Invert(kmMat4* out, const kmMat4* m) {
    // m is copied so that out may be m and stays untouched when m is singular. The result is read
    // from work; carried only rides along.
    kmMat4 work = *m;
    kmMat4 carried;
    kmMat4SetIdentity(&carried);
    if (!gaussJordan(&work, &carried)) return nullptr;
    *out = work;
    return out;
}

kmMat4* kmMat4Translate(kmMat4* out, kmScalar x, kmScalar y, kmScalar z) {
    kmMat4SetIdentity(out);
    out->mat[12] = x;
    out->mat[13] = y;
    out->mat[14] = z;
    return out;
}

kmMat4* kmMat4Scale(kmMat4* out, kmScalar x, kmScalar y, kmScalar z) {
    std::memset(out->mat, 0, sizeof(out->mat));
    out->mat[0] = x;
    out->mat[5] = y;
    out->mat[10] = z;
    out->mat[15] = 1.0f;
    return out;
}

// With t = 1 - cos and unit axis n, each entry is t n_i n_j, plus c on the diagonal and ±s times
// the third component elsewhere. For example, pi/2 about z gives m[1] = 1 and m[4] = -1, which
// maps x onto y.
kmMat4* kmMat4AxisRotation(kmMat4* out, const kmVec3* axis, kmScalar radians) {
    kmScalar c = std::cos(radians);
    kmScalar s = std::sin(radians);
    kmScalar t = 1.0f - c;
    kmVec3 n;
    kmVec3Unit(&n, axis);
    kmScalar* m = out->mat;
    m[0] = c + t * n.x * n.x;
    m[1] = t * n.x * n.y + s * n.z;
    m[2] = t * n.x * n.z - s * n.y;
    m[3] = 0.0f;
    m[4] = t * n.x * n.y - s * n.z;
    m[5] = c + t * n.y * n.y;
    m[6] = t * n.y * n.z + s * n.x;
    m[7] = 0.0f;
    m[8] = t * n.x * n.z + s * n.y;
    m[9] = t * n.y * n.z - s * n.x;
    m[10] = c + t * n.z * n.z;
    m[11] = 0.0f;
    m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;
    return out;
}

kmMat4* kmMat4Perspective(kmMat4* out, kmScalar fovY, kmScalar aspect, kmScalar zNear, kmScalar zFar) {
    kmScalar r = kmDegToRad(fovY / 2.0f);
    kmScalar deltaZ = zFar - zNear;
    kmScalar s = std::sin(r);
    // Each of these zeros would divide by zero below. Returning before the memset leaves out
    // untouched.
    if (deltaZ == 0.0f || s == 0.0f || aspect == 0.0f) return nullptr;
    kmScalar cot = std::cos(r) / s;
    std::memset(out->mat, 0, sizeof(out->mat));
    out->mat[0] = cot / aspect;
    out->mat[5] = cot;
    out->mat[10] = -(zFar + zNear) / deltaZ;
    out->mat[11] = -1.0f;
    out->mat[14] = -2.0f * zNear * zFar / deltaZ;
    return out;
}

kmMat4* kmMat4Ortho(kmMat4* out, kmScalar left, kmScalar right, kmScalar bottom, kmScalar top, kmScalar zNear,
                    kmScalar zFar) {
    std::memset(out->mat, 0, sizeof(out->mat));
    // Maps the box onto -1..1 on each axis. For example, left 0 and right 480 give a scale of
    // 2/480 and a translation of -1.
    out->mat[0] = 2.0f / (right - left);
    out->mat[5] = 2.0f / (top - bottom);
    out->mat[10] = -2.0f / (zFar - zNear);
    out->mat[12] = -((right + left) / (right - left));
    out->mat[13] = -((top + bottom) / (top - bottom));
    out->mat[14] = -((zFar + zNear) / (zFar - zNear));
    out->mat[15] = 1.0f;
    return out;
}

kmMat4* kmMat4LookAtView(kmMat4* out, const kmVec3* eye, const kmVec3* center, const kmVec3* up) {
    kmVec3 f, u, s;
    // f points from eye to center and s = f x up points right. u is rebuilt as s x f, so the three
    // are orthogonal even when up is not perpendicular to f.
    kmVec3Sub(&f, center, eye);
    kmVec3Unit(&f, &f);
    kmVec3Unit(&u, up);
    kmVec3CrossProduct(&s, &f, &u);
    kmVec3Unit(&s, &s);
    kmVec3CrossProduct(&u, &s, &f);

    kmMat4 rotation;
    kmMat4SetIdentity(&rotation);
    // Filled across rows, so this is the transpose of the camera basis. -f is the third row
    // because the view looks down -z.
    kmScalar* m = rotation.mat;
    m[0] = s.x;
    m[4] = s.y;
    m[8] = s.z;
    m[1] = u.x;
    m[5] = u.y;
    m[9] = u.z;
    m[2] = -f.x;
    m[6] = -f.y;
    m[10] = -f.z;

    kmMat4 translation;
    kmMat4Translate(&translation, -eye->x, -eye->y, -eye->z);
    // rotation x translation: the eye is first moved to the origin, then rotated into the camera
    // basis.
    return kmMat4Mul(out, &rotation, &translation);
}

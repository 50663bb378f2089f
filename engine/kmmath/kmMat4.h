// 4 x 4 float matrices, column-major: row r, column c sits at index 4c + r and a
// translation in 12, 13, 14. The matrix of every engine transform.
#pragma once
#include "kmmath/kmUtility.h"
#include "kmmath/kmVec3.h"

struct kmMat4 {
    kmScalar mat[16];
};

// Output first; each returns its output, or null where noted.
kmMat4* kmMat4SetIdentity(kmMat4* out);
// Copy of in. out and in must differ (a self-assignment is reported and ignored).
kmMat4* kmMat4Assign(kmMat4* out, const kmMat4* in);
// m1 x m2, built in a temporary, so out may be m1 or m2.
kmMat4* kmMat4Mul(kmMat4* out, const kmMat4* m1, const kmMat4* m2);
// Inverse of m by Gauss-Jordan elimination; null with out untouched when m is singular.
kmMat4* kmMat4Invert(kmMat4* out, const kmMat4* m);
// Identity with 12, 13, 14 = x, y, z.
kmMat4* kmMat4Translate(kmMat4* out, kmScalar x, kmScalar y, kmScalar z);
// Diagonal x, y, z, 1.
kmMat4* kmMat4Scale(kmMat4* out, kmScalar x, kmScalar y, kmScalar z);
// Counter-clockwise rotation (right-handed) about the normalised axis.
kmMat4* kmMat4AxisRotation(kmMat4* out, const kmVec3* axis, kmScalar radians);
// Perspective projection; null with out untouched when zFar == zNear, the half
// angle's sine is 0 or aspect is 0.
kmMat4* kmMat4Perspective(kmMat4* out, kmScalar fovY, kmScalar aspect, kmScalar zNear, kmScalar zFar);
kmMat4* kmMat4Ortho(kmMat4* out, kmScalar left, kmScalar right, kmScalar bottom, kmScalar top, kmScalar zNear,
                    kmScalar zFar);
// View matrix looking from eye at center with up as the up direction.
kmMat4* kmMat4LookAtView(kmMat4* out, const kmVec3* eye, const kmVec3* center, const kmVec3* up);

// Three-component float vectors and the operations the matrix code needs.
#pragma once
#include "kmmath/kmUtility.h"

struct kmMat4;

struct kmVec3 {
    kmScalar x;
    kmScalar y;
    kmScalar z;
};

// Each returns its output. Unless noted, out may be one of the inputs.
kmVec3* kmVec3Set(kmVec3* out, kmScalar x, kmScalar y, kmScalar z);
// sqrt(x^2 + y^2 + z^2).
kmScalar kmVec3Len(const kmVec3* v);
// v * (1 / length); a zero vector gives non-finite components.
kmVec3* kmVec3Unit(kmVec3* out, const kmVec3* v);
// a x b.
kmVec3* kmVec3CrossProduct(kmVec3* out, const kmVec3* a, const kmVec3* b);
// a - b.
kmVec3* kmVec3Sub(kmVec3* out, const kmVec3* a, const kmVec3* b);
// (x, y, z, 1) transformed by m, then x, y, z divided by the resulting w.
kmVec3* kmVec3TransformPoint(kmVec3* out, const kmVec3* v, const kmMat4* m);
// Copy of v (nothing to do when out is v).
kmVec3* kmVec3Copy(kmVec3* out, const kmVec3* v);

// Three-component vector operations.
#include "kmmath/kmVec3.h"

#include <cmath>

#include "kmmath/kmMat4.h"

kmVec3* kmVec3Set(kmVec3* out, kmScalar x, kmScalar y, kmScalar z) {
    out->x = x;
    out->y = y;
    out->z = z;
    return out;
}

kmScalar kmVec3Len(const kmVec3* v) { return std::sqrt(kmSquare(v->x) + kmSquare(v->y) + kmSquare(v->z)); }

kmVec3* kmVec3Unit(kmVec3* out, const kmVec3* v) {
    // The reciprocal is taken once and then multiplied in. For example, (3, 4, 0) has length 5 and
    // becomes (0.6, 0.8, 0).
    kmScalar l = 1.0f / kmVec3Len(v);
    return kmVec3Set(out, v->x * l, v->y * l, v->z * l);
}

kmVec3* kmVec3CrossProduct(kmVec3* out, const kmVec3* a, const kmVec3* b) {
    return kmVec3Set(out, a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
}

kmVec3* kmVec3Sub(kmVec3* out, const kmVec3* a, const kmVec3* b) {
    return kmVec3Set(out, a->x - b->x, a->y - b->y, a->z - b->z);
}

// Treats v as a point with w = 1 against column-major m, so e[12..14] add the translation.
// Dividing by w then projects; w is 1 for any m whose last row is 0, 0, 0, 1.
kmVec3* kmVec3TransformPoint(kmVec3* out, const kmVec3* v, const kmMat4* m) {
    const kmScalar* e = m->mat;
    kmScalar x = v->x * e[0] + v->y * e[4] + v->z * e[8] + e[12];
    kmScalar y = v->x * e[1] + v->y * e[5] + v->z * e[9] + e[13];
    kmScalar z = v->x * e[2] + v->y * e[6] + v->z * e[10] + e[14];
    kmScalar w = v->x * e[3] + v->y * e[7] + v->z * e[11] + e[15];
    return kmVec3Set(out, x / w, y / w, z / w);
}

kmVec3* kmVec3Copy(kmVec3* out, const kmVec3* v) {
    // Copies only when out and v differ, and returns out either way.
    if (out != v) *out = *v;
    return out;
}

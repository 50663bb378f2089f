// Four-component vector operations.
#include "kmmath/kmVec4.h"

#include "kmmath/kmMat4.h"

kmVec4* kmVec4Set(kmVec4* out, kmScalar x, kmScalar y, kmScalar z, kmScalar w) {
    out->x = x;
    out->y = y;
    out->z = z;
    out->w = w;
    return out;
}

// Element e[4*k + i] multiplies input component k into output component i, so the sixteen values
// are read column by column. Building r first and copying it last lets out and v be the same
// vector.
kmVec4* kmVec4MulMat4(kmVec4* out, const kmVec4* v, const kmMat4* m) {
    const kmScalar* e = m->mat;
    kmVec4 r;
    r.x = e[0] * v->x + e[4] * v->y + e[8] * v->z + e[12] * v->w;
    r.y = e[1] * v->x + e[5] * v->y + e[9] * v->z + e[13] * v->w;
    r.z = e[2] * v->x + e[6] * v->y + e[10] * v->z + e[14] * v->w;
    r.w = e[3] * v->x + e[7] * v->y + e[11] * v->z + e[15] * v->w;
    *out = r;
    return out;
}

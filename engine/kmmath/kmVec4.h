// Four-component float vectors.
#pragma once
#include "kmmath/kmUtility.h"

struct kmMat4;

struct kmVec4 {
    kmScalar x;
    kmScalar y;
    kmScalar z;
    kmScalar w;
};

kmVec4* kmVec4Set(kmVec4* out, kmScalar x, kmScalar y, kmScalar z, kmScalar w);
// m * v (out.x = m0*x + m4*y + m8*z + m12*w, ...). Computed through a temporary,
// so an out that is v still gets the right answer.
kmVec4* kmVec4MulMat4(kmVec4* out, const kmVec4* v, const kmMat4* m);

// Widening a polyline into a triangle strip, and the line crossing it uses.
#pragma once

#include "base/CCGeometry.h"
#include "base/ccTypes.h"

namespace e2d {

// Two vertices per point (2i and 2i + 1) for points [offset, offset + nuPoints),
// stroke wide; crossed quads are untwisted.
void ccVertexLineToPolygon(const CCPoint* points, float stroke, ccVertex2F* vertices, unsigned int offset,
                           unsigned int nuPoints);

// Where line C-D crosses line A-B, as a fraction of A->B in T; false for
// parallel or undefined lines.
bool ccVertexLineIntersect(float Ax, float Ay, float Bx, float By, float Cx, float Cy, float Dx, float Dy, float* T);

}  // namespace e2d

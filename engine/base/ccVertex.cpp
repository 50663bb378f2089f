// Polyline to triangle strip.
#include "base/ccVertex.h"

#include <cmath>

#include "base/CCPointExtension.h"

namespace e2d {

namespace {

// Join angles are in radians, measured between the two segments at a point: below kSharpJoin the
// offset is perpendicular to their bisector, below kObtuseJoin it runs along the bisector, and
// from kObtuseJoin up it is perpendicular to the chord between the two neighbours.
const float kSharpJoin = 1.2217305f;   // 70 degrees
const float kObtuseJoin = 2.9670596f;  // 170 degrees

// The offset direction at point i of a polyline of n points.
CCPoint joinDirection(const CCPoint* points, unsigned int i, unsigned int n) {
    const CCPoint& p1 = points[i];
    // An end point uses only its one segment; this needs n of at least 2, which the caller's early
    // return ensures.
    if (i == 0) {
        return ccpPerp(ccpNormalize(p1 - points[1]));
    }
    if (i == n - 1) {
        return ccpPerp(ccpNormalize(points[n - 2] - p1));
    }
    CCPoint u = ccpNormalize(points[i + 1] - p1);
    CCPoint v = ccpNormalize(points[i - 1] - p1);
    // The angle comes from acos of the dot product of two unit vectors: 0 when the line folds back
    // on itself, pi when it runs straight. Clamping keeps rounding past ±1 from giving NaN. A
    // straight run with u = (1,0) and v = (-1,0) gives dot -1 and angle pi, so it takes the chord
    // case.
    float angle = std::acos(clampf(ccpDot(u, v), -1.0f, 1.0f));
    if (angle < kSharpJoin) {
        return ccpPerp(ccpNormalize(ccpMidpoint(u, v)));
    }
    if (angle < kObtuseJoin) {
        return ccpNormalize(ccpMidpoint(u, v));
    }
    return ccpPerp(ccpNormalize(points[i + 1] - points[i - 1]));
}

}  // namespace

void ccVertexLineToPolygon(const CCPoint* points, float stroke, ccVertex2F* vertices, unsigned int offset,
                           unsigned int nuPoints) {
    // Points before offset are read only as neighbours. The untwist loop starts one point earlier,
    // so the vertices of point offset - 1 must already be filled.
    unsigned int n = offset + nuPoints;
    if (n <= 1) {
        return;
    }
    const float half = stroke * 0.5f;
    for (unsigned int i = offset; i < n; ++i) {
        const CCPoint& p1 = points[i];
        // Half the stroke goes each way along the join direction: stroke 4 at (0,0) with direction
        // (0,1) gives vertices (0,2) and (0,-2).
        CCPoint perp = joinDirection(points, i, n) * half;
        vertices[2 * i] = vertex2(p1.x + perp.x, p1.y + perp.y);
        vertices[2 * i + 1] = vertex2(p1.x - perp.x, p1.y - perp.y);
    }
    // Untwist quads whose sides cross.
    for (unsigned int i = offset == 0 ? 0 : offset - 1; i < n - 1; ++i) {
        const ccVertex2F p1 = vertices[2 * i];
        const ccVertex2F p2 = vertices[2 * i + 1];
        const ccVertex2F p3 = vertices[2 * i + 2];
        const ccVertex2F p4 = vertices[2 * i + 3];
        float s = 0.0f;
        // When the quad's sides do not cross, p1–p4 and p2–p3 are its diagonals and meet within
        // p1–p4. When they are parallel or meet outside it, the next pair is swapped. The next
        // iteration reads the swapped pair as its own p1 and p2.
        bool fix = !ccVertexLineIntersect(p1.x, p1.y, p4.x, p4.y, p2.x, p2.y, p3.x, p3.y, &s);
        if (fix || s < 0.0f || s > 1.0f) {
            vertices[2 * i + 2] = p4;
            vertices[2 * i + 3] = p3;
        }
    }
}

bool ccVertexLineIntersect(float Ax, float Ay, float Bx, float By, float Cx, float Cy, float Dx, float Dy, float* T) {
    // A zero-length A–B would divide by zero in distAB, and a zero-length C–D is no line.
    if ((Ax == Bx && Ay == By) || (Cx == Dx && Cy == Dy)) {
        return false;
    }
    // A to the origin.
    Bx -= Ax;
    By -= Ay;
    Cx -= Ax;
    Cy -= Ay;
    Dx -= Ax;
    Dy -= Ay;
    // B onto the positive x axis.
    const float distAB = std::sqrt(Bx * Bx + By * By);
    const float theCos = Bx / distAB;
    const float theSin = By / distAB;
    float newX = Cx * theCos + Cy * theSin;
    Cy = Cy * theCos - Cx * theSin;
    Cx = newX;
    newX = Dx * theCos + Dy * theSin;
    Dy = Dy * theCos - Dx * theSin;
    Dx = newX;
    // After the rotation A–B lies on the x axis, so an equal y for C and D means C–D is parallel
    // to it.
    if (Cy == Dy) {
        return false;
    }
    *T = (Dx + (Cx - Dx) * Dy / (Dy - Cy)) / distAB;
    return true;
}

}  // namespace e2d

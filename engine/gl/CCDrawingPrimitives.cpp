// Drawing primitives: the shared program and colour, vertex building, one draw each.
#include "gl/CCDrawingPrimitives.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "actions/CCActionCatmullRom.h"
#include "director/CCDirector.h"
#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "platform/CCCommon.h"

namespace e2d {

namespace {

// One state shared by every primitive: the lazily fetched program, its two uniform locations, and
// the colour and point size the next draws use. The colour is opaque white until set.
struct PrimitiveState {
    bool initialized = false;
    CCGLProgram* program = nullptr;
    GLint colorLocation = -1;
    GLint pointSizeLocation = -1;
    ccColor4F color = {1.0f, 1.0f, 1.0f, 1.0f};
    GLfloat pointSize = 1.0f;
};

PrimitiveState s_state;

// The director's content scale factor (1 while there is no director).
float ContentScaleFactor() {
    // The fallback of 1 lets ccPointSize work before any director exists.
    return CCDirector::hasSharedDirector() ? CCDirector::sharedDirector()->getContentScaleFactor() : 1.0f;
}

// One draw of count vertices in mode with colour; points also send the point size.
void DrawVertices(GLenum mode, const ccVertex2F* vertices, GLsizei count, const ccColor4F& color) {
    // Every draw calls this, so the first draw fetches the program. Without a program, nothing is
    // drawn.
    ccDrawInitShader();
    CCGLProgram* program = s_state.program;
    if (!program) return;
    program->use();
    program->setUniformsForBuiltins();
    // The uniform is sent as four contiguous floats starting at r.
    ccColor4F sent = color;
    program->setUniformLocationWith4fv(s_state.colorLocation, &sent.r, 1);
    // Point size is sent only for GL_POINTS; other modes leave the uniform as it was.
    if (mode == GL_POINTS) program->setUniformLocationWith1f(s_state.pointSizeLocation, s_state.pointSize);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
    // Two floats per vertex, read from client memory; the draw reads count vertices from it.
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glDrawArrays(mode, 0, count);
    CC_INCREMENT_GL_DRAWS(1);
}

std::vector<ccVertex2F> ToVertices(const CCPoint* points, unsigned int count) {
    std::vector<ccVertex2F> vertices(count);
    // Copies each point into a float pair. points must hold at least count entries.
    for (unsigned int i = 0; i < count; ++i) vertices[i] = vertex2(points[i].x, points[i].y);
    return vertices;
}

// A zero-filled vertex buffer, or empty when count is 0 or cannot be had.
std::vector<ccVertex2F> VertexBuffer(unsigned int segments, unsigned int extra) {
    std::vector<ccVertex2F> vertices;
    // Zero segments gives an empty buffer, and every caller then draws nothing.
    if (segments == 0) {
        CCLog("ccDraw: 0 segments, nothing drawn");
        return vertices;
    }
    size_t count = static_cast<size_t>(segments) + extra;
    // The cap is 2^24 (16,777,216) vertices. Larger counts are logged and refused rather than
    // allocated.
    if (count > (1u << 24)) {
        CCLog("ccDraw: %u segments refused", segments);
        return vertices;
    }
    vertices.assign(count, vertex2(0, 0));
    return vertices;
}

}  // namespace

void ccDrawInitShader() {
    // initialized is set only once a program is found, so a failed lookup is retried on the next
    // draw.
    if (s_state.initialized) return;
    s_state.program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor);
    if (!s_state.program) return;
    // Retained so the program stays valid while the state holds it. ccDrawReleaseShader gives the
    // reference back.
    s_state.program->retain();
    s_state.colorLocation = s_state.program->getUniformLocationForName("u_color");
    s_state.pointSizeLocation = s_state.program->getUniformLocationForName("u_pointSize");
    s_state.initialized = true;
}

void ccDrawReleaseShader() {
    // The next draw fetches the program again through ccDrawInitShader.
    CC_SAFE_RELEASE_NULL(s_state.program);
    s_state.initialized = false;
}

void ccDrawColor4F(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { s_state.color = ccc4f(r, g, b, a); }

void ccDrawColor4B(GLubyte r, GLubyte g, GLubyte b, GLubyte a) {
    // Each byte maps onto 0..1: 255 gives 1.0 and 128 about 0.502.
    s_state.color = ccc4f(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

// Example with a scale factor of 2: a size of 3 becomes 6. The factor is read at this call, so
// later changes do not apply until it is called again.
void ccPointSize(GLfloat pointSize) { s_state.pointSize = pointSize * ContentScaleFactor(); }

void ccDrawPoint(const CCPoint& point) {
    ccVertex2F vertex = vertex2(point.x, point.y);
    DrawVertices(GL_POINTS, &vertex, 1, s_state.color);
}

void ccDrawPoints(const CCPoint* points, unsigned int numberOfPoints) {
    if (!points || numberOfPoints == 0) return;
    std::vector<ccVertex2F> vertices = ToVertices(points, numberOfPoints);
    DrawVertices(GL_POINTS, vertices.data(), static_cast<GLsizei>(numberOfPoints), s_state.color);
}

void ccDrawLine(const CCPoint& origin, const CCPoint& destination) {
    ccVertex2F vertices[2] = {vertex2(origin.x, origin.y), vertex2(destination.x, destination.y)};
    DrawVertices(GL_LINES, vertices, 2, s_state.color);
}

void ccDrawRect(CCPoint origin, CCPoint destination) {
    // Four separate two-vertex draws, one per side.
    ccDrawLine(CCPointMake(origin.x, origin.y), CCPointMake(destination.x, origin.y));
    ccDrawLine(CCPointMake(destination.x, origin.y), CCPointMake(destination.x, destination.y));
    ccDrawLine(CCPointMake(destination.x, destination.y), CCPointMake(origin.x, destination.y));
    ccDrawLine(CCPointMake(origin.x, destination.y), CCPointMake(origin.x, origin.y));
}

void ccDrawSolidRect(CCPoint origin, CCPoint destination, ccColor4F color) {
    // The corners go round the rectangle in order, so the fan covers it. The given colour is used,
    // not the shared one.
    CCPoint vertices[] = {origin, CCPointMake(destination.x, origin.y), destination,
                          CCPointMake(origin.x, destination.y)};
    ccDrawSolidPoly(vertices, 4, color);
}

void ccDrawPoly(const CCPoint* vertices, unsigned int numOfVertices, bool closePolygon) {
    if (!vertices || numOfVertices == 0) return;
    std::vector<ccVertex2F> converted = ToVertices(vertices, numOfVertices);
    // closePolygon picks a loop (last vertex joined back to the first) or an open strip.
    DrawVertices(closePolygon ? GL_LINE_LOOP : GL_LINE_STRIP, converted.data(), static_cast<GLsizei>(numOfVertices),
                 s_state.color);
}

void ccDrawSolidPoly(const CCPoint* poli, unsigned int numberOfPoints, ccColor4F color) {
    if (!poli || numberOfPoints == 0) return;
    std::vector<ccVertex2F> vertices = ToVertices(poli, numberOfPoints);
    // A fan from the first vertex, so it fills convex polygons correctly.
    DrawVertices(GL_TRIANGLE_FAN, vertices.data(), static_cast<GLsizei>(numberOfPoints), color);
}

void ccDrawCircle(const CCPoint& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                  float scaleX, float scaleY) {
    // Holds segments + 1 ring points (the first and last coincide at angle + 2π) plus the centre.
    std::vector<ccVertex2F> vertices = VertexBuffer(segments, 2);
    if (vertices.empty()) return;
    // 2π split into equal steps, one per segment.
    const float coef = 6.2831855f / segments;
    for (unsigned int i = 0; i <= segments; ++i) {
        float rads = angle + i * coef;
        vertices[i] = vertex2(center.x + scaleX * radius * cosf(rads), center.y + scaleY * radius * sinf(rads));
    }
    vertices[segments + 1] = vertex2(center.x, center.y);
    // Example with 4 segments: 6 vertices are built. The draw uses the 5 ring points, or 6 to end
    // with a line to the centre.
    GLsizei count = static_cast<GLsizei>(segments) + (drawLineToCenter ? 2 : 1);
    DrawVertices(GL_LINE_STRIP, vertices.data(), count, s_state.color);
}

void ccDrawCircle(const CCPoint& center, float radius, float angle, unsigned int segments, bool drawLineToCenter) {
    // The same circle with no stretch on either axis.
    ccDrawCircle(center, radius, angle, segments, drawLineToCenter, 1.0f, 1.0f);
}

void ccDrawQuadBezier(const CCPoint& origin, const CCPoint& control, const CCPoint& destination,
                      unsigned int segments) {
    std::vector<ccVertex2F> vertices = VertexBuffer(segments, 1);
    if (vertices.empty()) return;
    float t = 0.0f;
    // t steps by 1/segments. Example with 4 segments: t = 0, 0.25, 0.5, 0.75.
    for (unsigned int i = 0; i < segments; ++i) {
        float u = 1 - t;
        vertices[i] = vertex2(u * u * origin.x + 2.0f * u * t * control.x + t * t * destination.x,
                              u * u * origin.y + 2.0f * u * t * control.y + t * t * destination.y);
        t += 1.0f / segments;
    }
    // The end point is written exactly, so float error accumulated in t never shifts it.
    vertices[segments] = vertex2(destination.x, destination.y);
    DrawVertices(GL_LINE_STRIP, vertices.data(), static_cast<GLsizei>(segments) + 1, s_state.color);
}

void ccDrawCubicBezier(const CCPoint& origin, const CCPoint& control1, const CCPoint& control2,
                       const CCPoint& destination, unsigned int segments) {
    std::vector<ccVertex2F> vertices = VertexBuffer(segments, 1);
    if (vertices.empty()) return;
    float t = 0.0f;
    for (unsigned int i = 0; i < segments; ++i) {
        float u = 1 - t;
        // The four Bernstein weights sum to 1 for every t.
        float a = powf(u, 3);
        float b = 3.0f * t * u * u;
        float c = 3.0f * t * t * u;
        float d = t * t * t;
        vertices[i] = vertex2(a * origin.x + b * control1.x + c * control2.x + d * destination.x,
                              a * origin.y + b * control1.y + c * control2.y + d * destination.y);
        t += 1.0f / segments;
    }
    vertices[segments] = vertex2(destination.x, destination.y);
    DrawVertices(GL_LINE_STRIP, vertices.data(), static_cast<GLsizei>(segments) + 1, s_state.color);
}

void ccDrawCardinalSpline(CCPointArray* config, float tension, unsigned int segments) {
    if (!config || config->count() == 0) {
        CCLog("ccDrawCardinalSpline: no control points, nothing drawn");
        return;
    }
    std::vector<ccVertex2F> vertices = VertexBuffer(segments, 1);
    if (vertices.empty()) return;
    const unsigned int n = config->count();
    // Each control point owns an equal share, 1/n, of the curve parameter.
    const float deltaT = 1.0f / n;
    for (unsigned int i = 0; i <= segments; ++i) {
        float dt = static_cast<float>(i) / segments;
        unsigned int p;
        float lt;
        // The final vertex (dt = 1) is pinned to p = n - 1 with lt = 1 instead of taking the
        // division, which would land on p = n past the last control point.
        if (dt == 1) {
            p = n - 1;
            lt = 1;
        } else {
            p = static_cast<unsigned int>(dt / deltaT);
            // Example with n = 4 and 8 segments, at i = 3: dt = 0.375, p = 1, lt = 0.5.
            lt = (dt - deltaT * p) / deltaT;
        }
        // p - 1 wraps for the first point: the array answers its last point then.
        CCPoint pp0 = config->getControlPointAtIndex(p - 1);
        CCPoint pp1 = config->getControlPointAtIndex(p + 0);
        CCPoint pp2 = config->getControlPointAtIndex(p + 1);
        CCPoint pp3 = config->getControlPointAtIndex(p + 2);
        // Interpolates within segment p from its four neighbouring control points.
        CCPoint point = ccCardinalSplinePoint(pp0, pp1, pp2, pp3, tension, lt);
        vertices[i] = vertex2(point.x, point.y);
    }
    // The loop filled all segments + 1 vertices, including the one at dt = 1.
    DrawVertices(GL_LINE_STRIP, vertices.data(), static_cast<GLsizei>(segments) + 1, s_state.color);
}

// A cardinal spline with tension fixed at 0.5.
void ccDrawCatmullRom(CCPointArray* points, unsigned int segments) { ccDrawCardinalSpline(points, 0.5f, segments); }

}  // namespace e2d

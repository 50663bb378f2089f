// Immediate-mode drawing of points, lines, polygons, circles and curves in the
// current model-view space with one colour; each call is one GL draw. They share
// one process-wide state: the program, the draw colour (opaque white at start) and
// the point size. Main (GL) thread only.
#pragma once

#include "base/CCGeometry.h"
#include "base/ccTypes.h"
#include "gl/CCGL.h"

namespace e2d {

class CCPointArray;

// Takes the uniform-colour program from the shader cache on first use.
void ccDrawInitShader();
// Releases the program; the next draw takes it again.
void ccDrawReleaseShader();

void ccDrawPoint(const CCPoint& point);
void ccDrawPoints(const CCPoint* points, unsigned int numberOfPoints);
void ccDrawLine(const CCPoint& origin, const CCPoint& destination);
// Four lines along the rectangle's edges.
void ccDrawRect(CCPoint origin, CCPoint destination);
// The filled rectangle in color; the draw colour stays.
void ccDrawSolidRect(CCPoint origin, CCPoint destination, ccColor4F color);
// An outline through the vertices, closed back to the first when closePolygon.
void ccDrawPoly(const CCPoint* vertices, unsigned int numOfVertices, bool closePolygon);
// The filled polygon (a triangle fan) in color; the draw colour stays.
void ccDrawSolidPoly(const CCPoint* poli, unsigned int numberOfPoints, ccColor4F color);
// A circle of segments lines from angle (radians), optionally on to the centre.
void ccDrawCircle(const CCPoint& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                  float scaleX, float scaleY);
void ccDrawCircle(const CCPoint& center, float radius, float angle, unsigned int segments, bool drawLineToCenter);
void ccDrawQuadBezier(const CCPoint& origin, const CCPoint& control, const CCPoint& destination, unsigned int segments);
void ccDrawCubicBezier(const CCPoint& origin, const CCPoint& control1, const CCPoint& control2,
                       const CCPoint& destination, unsigned int segments);
// A cardinal spline through the array's points in segments lines (an empty or null
// array draws nothing).
void ccDrawCardinalSpline(CCPointArray* config, float tension, unsigned int segments);
// ccDrawCardinalSpline with tension 0.5.
void ccDrawCatmullRom(CCPointArray* points, unsigned int segments);

// The draw colour, channels 0 to 1.
void ccDrawColor4F(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
// The draw colour, channels 0 to 255.
void ccDrawColor4B(GLubyte r, GLubyte g, GLubyte b, GLubyte a);
// Point size in points (times the content scale factor in pixels).
void ccPointSize(GLfloat pointSize);

}  // namespace e2d

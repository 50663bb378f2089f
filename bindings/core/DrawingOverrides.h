// Drawing as scripts reach it: Lua can hand over one point, so a count above one, or
// a count with no point, is a Lua error rather than a read past it; so is a missing
// point array.
#pragma once

#include "base/CCAffineTransform.h"
#include "core/EngineBindingSupport.h"
#include "gl/CCDrawingPrimitives.h"

// Raises the function error unless count points can be read from points.
inline void rz_check_points(lua_State* L, const char* name, const CCPoint* points, unsigned int count) {
    if (count > (points != nullptr ? 1u : 0u)) rz_tolua_argument_error(L, 2, name, "count of the points given");
}

inline void rz_ccDrawPoints(lua_State* L, const CCPoint* points, unsigned int numberOfPoints) {
    rz_check_points(L, "ccDrawPoints", points, numberOfPoints);
    ccDrawPoints(points, numberOfPoints);
}

inline void rz_ccDrawPoly(lua_State* L, const CCPoint* vertices, unsigned int numOfVertices, bool closePolygon) {
    rz_check_points(L, "ccDrawPoly", vertices, numOfVertices);
    ccDrawPoly(vertices, numOfVertices, closePolygon);
}

inline void rz_ccDrawSolidPoly(lua_State* L, const CCPoint* poli, unsigned int numberOfPoints, ccColor4F color) {
    rz_check_points(L, "ccDrawSolidPoly", poli, numberOfPoints);
    ccDrawSolidPoly(poli, numberOfPoints, color);
}

inline void rz_ccDrawCatmullRom(lua_State* L, CCPointArray* arrayOfControlPoints, unsigned int segments) {
    if (arrayOfControlPoints == nullptr) rz_tolua_argument_error(L, 1, "ccDrawCatmullRom", "CCPointArray");
    ccDrawCatmullRom(arrayOfControlPoints, segments);
}

inline void rz_ccDrawCardinalSpline(lua_State* L, CCPointArray* config, float tension, unsigned int segments) {
    if (config == nullptr) rz_tolua_argument_error(L, 1, "ccDrawCardinalSpline", "CCPointArray");
    ccDrawCardinalSpline(config, tension, segments);
}

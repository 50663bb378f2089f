// Reading points, sizes and rectangles from their brace text forms, as found
// in property lists: "{x,y}", "{w,h}" and "{{x,y},{w,h}}".
#pragma once

#include "base/CCGeometry.h"

namespace e2d {

// CCPointZero when the text is null or malformed.
CCPoint CCPointFromString(const char* pszContent);
// CCSizeZero when the text is null or malformed.
CCSize CCSizeFromString(const char* pszContent);
// CCRectZero when the text is null or malformed.
CCRect CCRectFromString(const char* pszContent);

}  // namespace e2d

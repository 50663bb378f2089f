// Brace text forms of points, sizes and rectangles.
#include "base/CCGeometryText.h"

#include <cstdlib>
#include <string>

namespace e2d {

namespace {

// Reads the two numbers of "{a,b}": the text between the first opening and
// the first closing brace must hold no brace and exactly two non-empty
// comma-separated pieces. Text around the braces is ignored.
bool readPair(const std::string& text, float& first, float& second) {
    if (text.empty()) {
        return false;
    }
    // The first '{' and the first '}' bound the pair, so "{{1,2}}" is refused: the inner text
    // "{1,2" holds a brace.
    size_t nOpen = text.find('{');
    size_t nClose = text.find('}');
    if (nOpen == std::string::npos || nClose == std::string::npos || nClose < nOpen) {
        return false;
    }
    std::string strInner = text.substr(nOpen + 1, nClose - nOpen - 1);
    if (strInner.empty() || strInner.find('{') != std::string::npos) {
        return false;
    }
    size_t nComma = strInner.find(',');
    if (nComma == std::string::npos || strInner.find(',', nComma + 1) != std::string::npos) {
        return false;
    }
    std::string strFirst = strInner.substr(0, nComma);
    std::string strSecond = strInner.substr(nComma + 1);
    if (strFirst.empty() || strSecond.empty()) {
        return false;
    }
    // atof turns a non-numeric piece into 0 rather than failing, so "{a,2}" reads as (0, 2);
    // leading spaces are skipped, so "{ 1, 2}" reads as (1, 2).
    first = static_cast<float>(std::atof(strFirst.c_str()));
    second = static_cast<float>(std::atof(strSecond.c_str()));
    return true;
}

// Splits "{{x,y},{w,h}}" into its point and size texts.
bool splitRect(const std::string& text, std::string& strPoint, std::string& strSize) {
    size_t nOpen = text.find('{');
    if (nOpen == std::string::npos) {
        return false;
    }
    size_t nClose = std::string::npos;
    size_t nFrom = 0;
    // The third '}' ends the whole rectangle: in "{{1,2},{3,4}}" the closes sit at 5, 11 and 12,
    // the content is "{1,2},{3,4}", and the comma after its first '}' splits it into "{1,2}" and
    // "{3,4}".
    for (int i = 0; i < 3; ++i) {
        nClose = text.find('}', nFrom);
        if (nClose == std::string::npos) {
            return false;
        }
        nFrom = nClose + 1;
    }
    // A '}' before the first '{' leaves no content to split.
    if (nClose < nOpen) {
        return false;
    }
    std::string strContent = text.substr(nOpen + 1, nClose - nOpen - 1);
    size_t nFirstClose = strContent.find('}');
    if (nFirstClose == std::string::npos) {
        return false;
    }
    size_t nComma = strContent.find(',', nFirstClose);
    if (nComma == std::string::npos) {
        return false;
    }
    strPoint = strContent.substr(0, nComma);
    strSize = strContent.substr(nComma + 1);
    return true;
}

}  // namespace

CCPoint CCPointFromString(const char* pszContent) {
    float x = 0.0f;
    float y = 0.0f;
    // Null and malformed text both give the zero point, the same result as "{0,0}".
    if (pszContent == nullptr || !readPair(pszContent, x, y)) {
        return CCPointZero;
    }
    return CCPoint(x, y);
}

CCSize CCSizeFromString(const char* pszContent) {
    float width = 0.0f;
    float height = 0.0f;
    if (pszContent == nullptr || !readPair(pszContent, width, height)) {
        return CCSizeZero;
    }
    return CCSize(width, height);
}

CCRect CCRectFromString(const char* pszContent) {
    std::string strPoint;
    std::string strSize;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    // All or nothing: if either pair is refused the whole rectangle is zero, even when the point
    // part read well.
    if (pszContent == nullptr || !splitRect(pszContent, strPoint, strSize) || !readPair(strPoint, x, y) ||
        !readPair(strSize, width, height)) {
        return CCRectZero;
    }
    return CCRect(x, y, width, height);
}

}  // namespace e2d

// Scalar helpers and the misuse reporter of the matrix library.
#include "kmmath/kmUtility.h"

#include <cstdio>

namespace {

void defaultMisuseHandler(const char* message) { std::fprintf(stderr, "kmmath: %s\n", message); }

// Process-wide and unlocked; it is replaced only through kmSetMisuseHandler.
kmMisuseHandler s_misuseHandler = defaultMisuseHandler;

}  // namespace

kmScalar kmSquare(kmScalar s) { return s * s; }

kmScalar kmDegToRad(kmScalar degrees) { return degrees * 0.017453f; }

kmMisuseHandler kmSetMisuseHandler(kmMisuseHandler handler) {
    kmMisuseHandler previous = s_misuseHandler;
    // A null handler is never stored; the default takes its place, so kmReportMisuse always has a
    // function to call.
    s_misuseHandler = handler ? handler : defaultMisuseHandler;
    return previous;
}

void kmReportMisuse(const char* message) { s_misuseHandler(message); }

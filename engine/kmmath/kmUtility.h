// Scalar helpers of the matrix library and the one place where its misuse
// checks (self-assignment, popping an empty stack, a bad matrix mode) report.
#pragma once

typedef float kmScalar;
typedef unsigned char kmBool;

#define KM_TRUE 1
#define KM_FALSE 0

// s * s.
kmScalar kmSquare(kmScalar s);
// degrees * 0.017453 (this single-precision constant, not the exact pi / 180).
kmScalar kmDegToRad(kmScalar degrees);

// Receives the message of a misuse check. The default writes "kmmath: <message>"
// to standard error; the call that failed the check then does nothing harmful.
typedef void (*kmMisuseHandler)(const char* message);
// Installs a handler (null restores the default); returns the previous one.
kmMisuseHandler kmSetMisuseHandler(kmMisuseHandler handler);
// Reports one misuse message through the current handler.
void kmReportMisuse(const char* message);

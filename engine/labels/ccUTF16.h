// Text functions of the bitmap-font label: UTF-8 to 16-bit units (one unit per
// character, no surrogate pairs) and white-space trimming of unit vectors.
#pragma once

#include <vector>

namespace e2d {

// Characters of a UTF-8 text counted by their lead bytes; a negative limit reads to
// the terminating zero, otherwise only characters wholly within limit bytes count.
int utf8Length(const char* text, int limit = -1);
// New zero-terminated array (delete[]) of one unit per character; a bad or cut-off
// sequence gives 0xFFFF. *count (when asked) gets the number of units.
unsigned short* utf8ToUtf16(const char* text, int limit = -1, int* count = nullptr);
// The same into a vector (no terminator).
std::vector<unsigned short> utf8ToUtf16Vector(const char* text, int limit = -1);
// The same into units, which keeps its room (no terminator).
void utf8ToUtf16Assign(const char* text, int limit, std::vector<unsigned short>& units);
// Units before the zero; 0 for null.
int utf16Length(const unsigned short* text);
// New zero-terminated copy (delete[]); empty for null.
unsigned short* utf16Copy(const unsigned short* text);
std::vector<unsigned short> utf16ToVector(const unsigned short* text);
// White space above the ASCII range.
bool isWideUnicodeSpace(unsigned short unit);
inline bool isUnicodeSpace(unsigned short unit) {
    if (unit <= 0x20) return unit == 0x20 || (unit >= 0x09 && unit <= 0x0D);
    return unit >= 0x85 && isWideUnicodeSpace(unit);
}
// Removes the trailing run of white space, when the last unit is white space.
void trimTrailingSpaces(std::vector<unsigned short>& units);
// Index of the last unit that differs from value; -1 when none.
int findLastNotChar(const std::vector<unsigned short>& units, unsigned short value);

}  // namespace e2d

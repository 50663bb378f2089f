// The framework's string: the standard byte string plus a few conversion and
// editing operations; CStrUtil holds the splitting routine of the HTTP parser.
#pragma once
#include <string>
#include <vector>

template <class C>
class StringT : public std::basic_string<C> {
public:
    typedef std::basic_string<C> Base;

    StringT() {}
    StringT(const StringT& other) : Base(other) {}
    StringT(const C* s) : Base(s ? s : "") {}
    StringT(const C* s, size_t n) : Base(s, n) {}
    StringT(const Base& s) : Base(s) {}
    explicit StringT(int n) { FromInt(n); }
    StringT& operator=(const StringT& other) { Base::operator=(other); return *this; }
    StringT& operator=(const C* s) { Base::operator=(s ? s : ""); return *this; }
    StringT& operator=(const Base& s) { Base::operator=(s); return *this; }

    // Replaces the content with the printf-formatted text; false (unchanged) on error.
    bool Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void FromInt(int n);        // "%d"
    void FromUINT(unsigned n);  // "%u"
    // Removes space, tab and carriage return (not line feed) at the chosen ends.
    void Trim(bool bLeft = true, bool bRight = true);
    void toLower();
    // Replaces every occurrence, searching from the end towards the start.
    void ReplaceStr(const StringT& from, const StringT& to);

    static const StringT Null;
};

typedef StringT<char> VxString;

class CStrUtil {
public:
    // Splits at any character of delims; bKeepEmpty keeps empty pieces; uMax 0 or 1 = no limit.
    // An empty source leaves vecOut untouched. Returns true.
    static bool Split(const StringT<char>& src, std::vector<StringT<char> >& vecOut,
                      const StringT<char>& delims, bool bKeepEmpty, unsigned uMax);
};

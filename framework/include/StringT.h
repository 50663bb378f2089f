// The framework's string: the standard byte string plus a few conversion and
// editing operations; CStrUtil holds the splitting routine of the HTTP parser.
#pragma once
#include <ctype.h>
#include <stdarg.h>
#include <stdio.h>
#include <string>
#include <utility>
#include <vector>

template <class C>
class StringT : public std::basic_string<C> {
public:
    typedef std::basic_string<C> Base;

    StringT() {}
    StringT(const StringT& other) : Base(other) {}
    // Moves take the other's buffer (it is left empty), so vectors of strings grow,
    // and strings are returned and handed into containers, without copying the text.
    StringT(StringT&& other) noexcept : Base(std::move(other)) {}
    StringT(const C* s) : Base(s ? s : "") {}
    StringT(const C* s, size_t n) : Base(s, n) {}
    StringT(const Base& s) : Base(s) {}
    StringT(Base&& s) noexcept : Base(std::move(s)) {}
    explicit StringT(int n) { FromInt(n); }
    StringT& operator=(const StringT& other) {
        Base::operator=(other);
        return *this;
    }
    // A string moved into itself keeps its text, as it did when this was a copy.
    StringT& operator=(StringT&& other) noexcept {
        if (this != &other) Base::operator=(std::move(other));
        return *this;
    }
    StringT& operator=(const C* s) {
        Base::operator=(s ? s : "");
        return *this;
    }
    StringT& operator=(const Base& s) {
        Base::operator=(s);
        return *this;
    }
    StringT& operator=(Base&& s) noexcept {
        if (this != &s) Base::operator=(std::move(s));
        return *this;
    }

    // Replaces the content with the printf-formatted text, of any length;
    // false (unchanged) for a NULL format or a formatting error.
    bool Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void FromInt(int n);        // "%d"
    void FromUINT(unsigned n);  // "%u"
    // Removes space, tab and carriage return (not line feed) at the chosen ends.
    void Trim(bool bLeft = true, bool bRight = true);
    void toLower();
    // Replaces every occurrence, searching from the end towards the start; text put in
    // by a replacement is not searched again. An empty `from` changes nothing.
    void ReplaceStr(const StringT& from, const StringT& to);

    static const StringT Null;
};

typedef StringT<char> VxString;

class CStrUtil {
public:
    // Splits at any character of delims; bKeepEmpty keeps empty pieces; uMax 0 or 1 = no limit.
    // An empty source leaves vecOut untouched. Returns true.
    static bool Split(const StringT<char>& src, std::vector<StringT<char>>& vecOut, const StringT<char>& delims,
                      bool bKeepEmpty, unsigned uMax);
};

// ---- StringT members ----

template <class C>
const StringT<C> StringT<C>::Null;

template <class C>
bool StringT<C>::Format(const char* fmt, ...) {
    if (!fmt) return false;
    va_list args;
    va_start(args, fmt);
    va_list measure;
    va_copy(measure, args);
    int len = vsnprintf(nullptr, 0, fmt, measure);
    va_end(measure);
    if (len < 0) {
        va_end(args);
        return false;
    }
    std::vector<char> buf((size_t)len + 2, '\0');
    int written = vsnprintf(buf.data(), buf.size(), fmt, args);
    va_end(args);
    if (written < 0) return false;
    Base::assign(buf.data());  // up to the first NUL
    return true;
}

template <class C>
void StringT<C>::FromInt(int n) {
    char buf[32] = {0};
    snprintf(buf, sizeof(buf), "%d", n);
    Base::assign(buf);
}

template <class C>
void StringT<C>::FromUINT(unsigned n) {
    char buf[32] = {0};
    snprintf(buf, sizeof(buf), "%u", n);
    Base::assign(buf);
}

template <class C>
void StringT<C>::Trim(bool bLeft, bool bRight) {
    static const C kSpace[] = {' ', '\t', '\r', 0};
    if (bRight) {
        size_t last = Base::find_last_not_of(kSpace);
        Base::erase(last == Base::npos ? 0 : last + 1);
    }
    if (bLeft) {
        size_t first = Base::find_first_not_of(kSpace);
        Base::erase(0, first == Base::npos ? Base::size() : first);
    }
}

template <class C>
void StringT<C>::toLower() {
    for (C& c : *this) c = (C)tolower((unsigned char)c);
}

template <class C>
void StringT<C>::ReplaceStr(const StringT& from, const StringT& to) {
    if (from.empty() || Base::empty()) return;
    long long pos = (long long)Base::size() - 1;
    while (pos >= 0) {
        size_t found = Base::rfind(from, (size_t)pos);
        if (found == Base::npos) break;
        Base::replace(found, from.size(), to);
        pos = (long long)found - 1;
    }
}

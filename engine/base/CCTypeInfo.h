// TypeInfo: the engine's one-operation type-identity interface.
#pragma once

namespace e2d {

class TypeInfo {
public:
    // A 32-bit id of the object's run-time class, the same on every call.
    virtual unsigned int getClassTypeInfo() = 0;

protected:
    ~TypeInfo() = default;
};

}  // namespace e2d

namespace e2d {

// The engine's 32-bit hash of a type name: h = h * 16777619 ^ each upper-cased byte.
inline unsigned int ccTypeNameHash(const char* pszName) {
    unsigned int h = 0;
    for (const char* p = pszName; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
        h = (h * 16777619u) ^ c;
    }
    return h;
}

}  // namespace e2d

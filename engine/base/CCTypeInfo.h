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

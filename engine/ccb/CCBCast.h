// A dynamic_cast for the scene-file reader's per-node paths. The exact class of the
// object answers at once when it is the target class, when it is one of the last
// classes found not to derive from it, and when it is one of the last classes cast
// (the target part lies at the same place in every object of one class, seen from the
// same source part); everything else goes through dynamic_cast.
#pragma once

#include <cstddef>
#include <type_traits>
#include <typeinfo>

namespace e2d {
namespace extension {

template <class To, class From>
To* ccbCast(From* pObject) {
    if (!pObject) return nullptr;
    constexpr unsigned kRemembered = 8;
    // A class cast before: where the source part and the target part lie in its objects.
    struct Found {
        const std::type_info* type;
        std::ptrdiff_t from;
        std::ptrdiff_t to;
    };
    thread_local const std::type_info* s_misses[kRemembered] = {};
    thread_local unsigned s_next = 0;
    thread_local Found s_found[kRemembered] = {};
    thread_local unsigned s_nextFound = 0;
    const std::type_info* type = &typeid(*pObject);
    if constexpr (std::is_base_of<From, To>::value) {
        if (type == &typeid(To)) return static_cast<To*>(pObject);
    }
    for (const std::type_info* miss : s_misses) {
        if (miss == type) return nullptr;
    }
    const char* whole = static_cast<const char*>(dynamic_cast<const void*>(pObject));
    const std::ptrdiff_t from = reinterpret_cast<const char*>(pObject) - whole;
    for (const Found& found : s_found) {
        if (found.type == type && found.from == from) return reinterpret_cast<To*>(const_cast<char*>(whole + found.to));
    }
    To* cast = dynamic_cast<To*>(pObject);
    if (!cast) s_misses[s_next++ % kRemembered] = type;
    else s_found[s_nextFound++ % kRemembered] = {type, from, reinterpret_cast<const char*>(cast) - whole};
    return cast;
}

}  // namespace extension
}  // namespace e2d

// A dynamic_cast for the scene-file reader's per-node paths. The exact class of the
// object answers at once when it is the target class, and when it is one of the last
// classes found not to derive from it; everything else goes through dynamic_cast.
#pragma once

#include <type_traits>
#include <typeinfo>

namespace e2d {
namespace extension {

template <class To, class From>
To* ccbCast(From* pObject) {
    if (!pObject) return nullptr;
    constexpr unsigned kMisses = 8;
    thread_local const std::type_info* s_misses[kMisses] = {};
    thread_local unsigned s_next = 0;
    const std::type_info* type = &typeid(*pObject);
    if constexpr (std::is_base_of<From, To>::value) {
        if (type == &typeid(To)) return static_cast<To*>(pObject);
    }
    for (const std::type_info* miss : s_misses) {
        if (miss == type) return nullptr;
    }
    To* cast = dynamic_cast<To*>(pObject);
    if (!cast) s_misses[s_next++ % kMisses] = type;
    return cast;
}

}  // namespace extension
}  // namespace e2d

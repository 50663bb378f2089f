// JSON helpers shared by the platform services.
#include "services/JsonPayload.h"

#include <stdlib.h>

#include <cerrno>
#include <climits>

// The third argument turns parse errors into a discarded value instead of an exception. j is
// assigned only on success, so the caller's previous value survives a failure, and arrays and
// scalars are rejected.
bool ParseJsonObject(const std::string& strText, Json& j) {
    Json parsed = Json::parse(strText, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return false;
    j = std::move(parsed);
    return true;
}

bool JsonText(const Json& j, const char* pszKey, std::string& strOut) {
    if (!j.is_object()) return false;
    auto it = j.find(pszKey);
    if (it == j.end()) return false;
    // Numbers and booleans are rendered by JsonDump: true gives "true", 5 gives "5" and 1.5 gives
    // "1.5".
    if (it->is_string()) strOut = it->get_ref<const std::string&>();
    else if (it->is_number() || it->is_boolean()) strOut = JsonDump(*it);
    else return false;
    return true;
}

std::string JsonTextOr(const Json& j, const char* pszKey) {
    std::string str;
    return JsonText(j, pszKey, str) ? str : std::string();
}

bool JsonInt(const Json& j, const char* pszKey, long long& llOut) {
    if (!j.is_object()) return false;
    auto it = j.find(pszKey);
    if (it == j.end()) return false;
    // Unsigned values above LLONG_MAX saturate. Floats truncate toward zero (3.9 gives 3), NaN (d
    // != d) gives 0, and anything beyond ±9.2e18 saturates.
    if (it->is_number_integer()) {
        llOut = it->is_number_unsigned() && it->get<unsigned long long>() > (unsigned long long)LLONG_MAX
                    ? LLONG_MAX
                    : it->get<long long>();
        return true;
    }
    if (it->is_number_float()) {
        const double d = it->get<double>();
        llOut = d != d ? 0 : d >= 9.2e18 ? LLONG_MAX : d <= -9.2e18 ? LLONG_MIN : static_cast<long long>(d);
        return true;
    }
    if (it->is_string()) {
        // strtoll reads the leading base-10 integer and clamps out-of-range text. "42abc" gives 42
        // and "abc" gives 0, still reported as present.
        errno = 0;
        llOut = strtoll(it->get_ref<const std::string&>().c_str(), nullptr, 10);
        return true;
    }
    return false;
}

std::string JsonDump(const Json& j) {
    // dump throws on a string that is not valid UTF-8; the exception is caught and an empty string
    // is returned.
    try {
        return j.dump();
    } catch (const std::exception&) {
        return std::string();  // invalid UTF-8 in a string
    }
}

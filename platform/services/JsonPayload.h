// JSON payloads of the scripts and of the deployment files: parsing without
// exceptions and typed reads that answer "absent" for a wrong type.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

using Json = nlohmann::json;

// Parses a JSON object text; false (j untouched) for anything else.
bool ParseJsonObject(const std::string& strText, Json& j);
// The entry as text: a string as it is, a number or boolean in its JSON form; false
// when the entry is missing or of another type.
bool JsonText(const Json& j, const char* pszKey, std::string& strOut);
// The entry as text, empty when it has none.
std::string JsonTextOr(const Json& j, const char* pszKey);
// The entry's leading integer (a number, or a text that starts with one); false when
// missing or of another type. Out-of-range values saturate.
bool JsonInt(const Json& j, const char* pszKey, long long& llOut);
// Writes the value as compact JSON text; empty on failure.
std::string JsonDump(const Json& j);

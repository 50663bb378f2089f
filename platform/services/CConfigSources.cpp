// Configuration sources of the platform layer.
#include "services/CConfigSources.h"

#include <fstream>
#include <iterator>

#include "VxLog.h"
#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "relay/CEnvRelay.h"
#include "support/CCFileUtils.h"

using namespace e2d;

namespace {

// Files of the configuration sources are small; anything larger is refused.
const size_t kMaxConfigBytes = 4u << 20;

// Reads in 64 KiB chunks. The loop condition also takes the last short chunk, whose read fails but
// whose gcount is above zero. A file larger than kMaxConfigBytes (4 MiB) answers false. strOut is
// swapped in only on success, so any failure leaves it as it was.
bool ReadWholeFile(const std::string& strPath, std::string& strOut) {
    std::ifstream in(strPath, std::ios::binary);
    if (!in) return false;
    std::string str;
    char buf[65536];
    while (in.read(buf, sizeof(buf)) || in.gcount() > 0) {
        str.append(buf, static_cast<size_t>(in.gcount()));
        if (str.size() > kMaxConfigBytes) return false;
    }
    strOut.swap(str);
    return true;
}

}  // namespace

// Splits on "/" and refuses only a component that is exactly "..": "a/../b" fails at its second
// part, while "a//b", "./a" and "a/" pass. An empty path or one starting with "/" is refused
// before the loop.
bool IsSafeRelativePath(const std::string& strPath) {
    if (strPath.empty() || strPath[0] == '/') return false;
    size_t start = 0;
    for (;;) {
        const size_t slash = strPath.find('/', start);
        const std::string strPart =
            strPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (strPart == "..") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

// ===== CCachedConfig =====

Json CCachedConfig::Get(const std::string& strKey) {
    // Answers a copy of the entry. An empty key answers null without reading the source.
    if (strKey.empty()) return Json();
    const Json& j = All();
    auto it = j.find(strKey);
    return it == j.end() ? Json() : *it;
}

// A failed load leaves m_bLoaded false and the cache an empty object, so the next lookup calls the
// loader again; m_nLoads counts every attempt. A parsed value that is not an object counts as a
// failure.
const Json& CCachedConfig::All() {
    if (!m_bLoaded) {
        ++m_nLoads;
        Json j;
        if (m_loader(j) && j.is_object()) {
            m_cache = std::move(j);
            m_bLoaded = true;
        } else {
            m_cache = Json::object();
        }
    }
    return m_cache;
}

// Marks the source loaded, so its loader never runs afterwards; a value that is not an object is
// kept as an empty object.
void CCachedConfig::Preset(const Json& j) {
    m_cache = j.is_object() ? j : Json::object();
    m_bLoaded = true;
}

// ===== CConfigSources =====

CConfigSources::CConfigSources(const std::string& strResPath, const std::string& strDocPath)
    : m_strResPath(strResPath),
      m_strDocPath(strDocPath),
      m_platform([this](Json& j) { return LoadPlatform(j); }),
      m_sdk([this](Json& j) { return LoadSdk(j); }),
      m_misc([this](Json& j) { return LoadMisc(j); }) {}

// Entries that are missing and entries that are not text both come back empty.
std::string CConfigSources::PlatformText(const std::string& strKey) {
    const Json j = GetItemFromPlatformCfg(strKey);
    return j.is_string() ? j.get<std::string>() : std::string();
}

bool CConfigSources::LoadPlatform(Json& j) {
    const std::string strPath = m_strResPath + "platformConfig.plist";
    CCDictionary* pDict = CCFileUtils::sharedFileUtils()->createCCDictionaryWithContentsOfFile(strPath);
    if (!pDict) {
        WriteLog("Host: [%s] missing or not a property list", strPath.c_str());
        return false;
    }
    // Only the dictionary's text values are kept; entries of other property-list types are
    // dropped.
    j = Json::object();
    CCDictElement* pElement = nullptr;
    CCDICT_FOREACH(pDict, pElement) {
        if (CCString* pText = dynamic_cast<CCString*>(pElement->getObject()))
            j[pElement->getStrKey()] = pText->getCString();
    }
    // The dictionary is released after it is walked; the JSON object holds copies of its texts.
    pDict->release();
    return true;
}

bool CConfigSources::LoadSdk(Json& j) {
    const std::string strOperator = PlatformText("PlatformOperatorPath");
    if (strOperator.empty()) {
        // Each lookup retries a failed load, so m_bNoOperatorLogged limits this message to the
        // first time.
        if (!m_bNoOperatorLogged) WriteLog("Host: no PlatformOperatorPath; the SDK configuration reads as empty");
        m_bNoOperatorLogged = true;
        return false;
    }
    const std::string strPath = strOperator + "config.dat";
    // The whole path, operator prefix included, is checked, so an operator path with a ".."
    // component or a leading "/" is refused.
    if (!IsSafeRelativePath(strPath)) {
        WriteLog("Host: [%s] refused: outside the resources", strPath.c_str());
        return false;
    }
    const VxString strText = GetEnvRelay()->GetPackFileDecrypted(strPath.c_str());
    if (ParseJsonObject(strText, j)) return true;
    WriteLog("Host: [%s] missing or not a JSON object", strPath.c_str());
    return false;
}

bool CConfigSources::LoadMisc(Json& j) {
    std::string strText;
    // GetStringFromFile prefers the Documents copy to the bundle's; the text is descrambled before
    // it is parsed.
    if (!GetStringFromFile("ini/misc.ini", strText)) return false;
    if (ParseJsonObject(GetEnvRelay()->Decrypt(strText.c_str()), j)) return true;
    WriteLog("Host: [ini/misc.ini] not a JSON object");
    return false;
}

bool CConfigSources::GetStringFromFile(const std::string& strRelative, std::string& strOut) const {
    if (!IsSafeRelativePath(strRelative)) {
        WriteLog("Host: [%s] refused: outside its directory", strRelative.c_str());
        return false;
    }
    std::string strText;
    // A Documents copy shorter than four bytes, or one starting with four zero bytes, is passed
    // over: a 3-byte file there falls back to the bundle's copy. strOut is written only by a
    // successful read.
    if (ReadWholeFile(m_strDocPath + strRelative, strText) && strText.size() >= 4 &&
        strText.compare(0, 4, std::string(4, '\0')) != 0) {
        strOut.swap(strText);
        return true;
    }
    return ReadWholeFile(m_strResPath + strRelative, strOut);
}

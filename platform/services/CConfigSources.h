// The platform's three configuration sources: "platformConfig.plist" in the bundle,
// the SDK configuration "<operator path>config.dat" (from the packages, descrambled,
// JSON) and "ini/misc.ini" (Documents copy first, descrambled, JSON). Each is read on
// first use and cached; while a source fails to parse, every lookup reads it again.
#pragma once

#include <functional>
#include <string>

#include "services/JsonPayload.h"

// One cached JSON-object source.
class CCachedConfig {
public:
    // The loader answers false when the source cannot be read or parsed.
    typedef std::function<bool(Json& j)> Loader;
    explicit CCachedConfig(Loader loader) : m_loader(std::move(loader)) {}

    // The entry, or null when the key is empty or missing, or the source does not parse.
    Json Get(const std::string& strKey);
    // The whole object (empty while the source does not parse).
    const Json& All();
    // How many times the source was read (tests).
    int LoadCount() const { return m_nLoads; }
    // Takes the object as the parsed source (tests and fuzzing).
    void Preset(const Json& j);

private:
    Loader m_loader;
    Json m_cache;
    bool m_bLoaded = false;
    int m_nLoads = 0;
};

class CConfigSources {
public:
    // strResPath and strDocPath end with "/".
    CConfigSources(const std::string& strResPath, const std::string& strDocPath);

    Json GetItemFromPlatformCfg(const std::string& strKey) { return m_platform.Get(strKey); }
    Json GetItemFromSdkConfig(const std::string& strKey) { return m_sdk.Get(strKey); }
    Json GetItemFromMiscIniConfig(const std::string& strKey) { return m_misc.Get(strKey); }
    // A text entry of "platformConfig.plist", empty when missing.
    std::string PlatformText(const std::string& strKey);

    // The Documents copy of a relative path unless it is missing or starts with four
    // zero bytes, else the bundle's; false when neither can be read. Paths with ".."
    // components or a leading "/" are refused.
    bool GetStringFromFile(const std::string& strRelative, std::string& strOut) const;

    CCachedConfig& Platform() { return m_platform; }
    CCachedConfig& Sdk() { return m_sdk; }
    CCachedConfig& Misc() { return m_misc; }

private:
    bool LoadPlatform(Json& j);
    bool LoadSdk(Json& j);
    bool LoadMisc(Json& j);

    std::string m_strResPath;
    std::string m_strDocPath;
    CCachedConfig m_platform;
    CCachedConfig m_sdk;
    CCachedConfig m_misc;
    bool m_bNoOperatorLogged = false;
};

// Whether a relative resource path stays inside its directory (no "..", not absolute).
bool IsSafeRelativePath(const std::string& strPath);

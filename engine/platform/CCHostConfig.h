// CCHostConfig: what the host tells the engine about its place on this machine
// (bundle, Documents, Caches and temporary directories, device idiom, screen
// scale, language, model). Set by the client at start and by tests; the engine
// reads nothing else (no $HOME, no environment) to find these.
#pragma once

#include <string>

namespace e2d {

// The device idiom as the phone reports it; kCCIdiomUnknown is a device that
// does not answer the question.
enum CCDeviceIdiom {
    kCCIdiomUnknown = -1,
    kCCIdiomPhone = 0,
    kCCIdiomPad = 1,
};

struct CCHostConfig {
    std::string strResourceDir;   // the bundle: read-only resources; "" is the working directory
    std::string strDocumentsDir;  // writable, kept: patches, saved state; "" when there is none
    std::string strCachesDir;     // writable, may be purged by the host
    std::string strTempDir;       // scratch files
    int nIdiom = kCCIdiomPhone;   // a CCDeviceIdiom value (other non-zero values are other idioms)
    float fScreenScale = 1.0f;    // pixels per point; 0 or less: the screen does not say
    std::string strLanguage = "en";
    std::string strModelName = "Linux";
};

// The process-wide configuration, readable from any thread.
class CCHost {
public:
    // A copy of the configuration in force.
    static CCHostConfig config();
    // Replaces the configuration; trailing "/" on directories are dropped.
    static void setConfig(const CCHostConfig& oConfig);
    // Back to the built-in defaults (tests).
    static void resetConfig();

    static std::string resourceDir() { return field(&CCHostConfig::strResourceDir); }
    static std::string documentsDir() { return field(&CCHostConfig::strDocumentsDir); }
    static std::string cachesDir() { return field(&CCHostConfig::strCachesDir); }
    static std::string tempDir() { return field(&CCHostConfig::strTempDir); }

private:
    // One text field of the configuration in force.
    static std::string field(std::string CCHostConfig::*pMember);
};

}  // namespace e2d

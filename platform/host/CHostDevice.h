// CHostDevice: what the phone would know about itself and its bundle, read on this
// machine: the bundle's keys (from its "Info.plist"), "platformConfig.plist", the
// Documents directory, the machine's model and system, and the MAC address.
#pragma once

#include <map>
#include <string>

struct CHostDevice {
    std::string strResPath;                             // the bundle directory, ending with "/"
    std::string strDocPath;                             // the Documents directory, ending with "/"
    std::string strDisplayName;                         // "CFBundleDisplayName"
    std::string strShortVersion;                        // "CFBundleShortVersionString"
    std::string strVersion;                             // "CFBundleVersion"
    std::string strIdentifier;                          // "CFBundleIdentifier"; a safe folder name (see IsSafeBundleId)
    std::string strDeviceName;                          // the hardware model (uname's machine)
    std::string strSystemName;                          // "Linux"
    std::string strSystemVersion;                       // the kernel release
    std::string strMacAddr;                             // "%02X:%02X:..." of the first network interface, or empty
    std::map<std::string, std::string> mapPlatformCfg;  // "platformConfig.plist" text entries

    // Reads the bundle's two property lists and this machine's facts. The Documents
    // directory is strDocuments when given, else $XDG_DATA_HOME (or ~/.local/share)
    // + "/rozodaru/" + the bundle id + "/"; it is created when missing and made
    // owner-only either way.
    // False with a message when the bundle directory is missing or the Documents
    // directory cannot be made.
    bool Load(const std::string& strBundle, const std::string& strDocuments, std::string& strError);
    // Whether the path is a game bundle as far as can be told before the packages are
    // mounted: a directory with its package list "ini/data.ini"; false with the reason.
    static bool CheckBundle(const std::string& strBundle, std::string& strError);

    // The integer the short version starts with ("2.10.3" gives 2; none gives 0).
    int VersionNumber() const;
    // A platform configuration entry, empty when missing.
    std::string PlatformCfg(const std::string& strKey) const;

    // A bundle id usable as one folder name: letters, digits, '.', '-', '_', not
    // starting with '.', at most 255 bytes.
    static bool IsSafeBundleId(const std::string& strId);
    // The id used when the bundle at the resource path gives none or an unsafe one:
    // "rozodaru.unnamed-" and a hash of the path, so such bundles never share their
    // Documents (saved variables, patches, keychain) with each other or a named one.
    static std::string FallbackBundleId(const std::string& strResPath);
    // "%02X:%02X:%02X:%02X:%02X:%02X" of the named interface's 6-byte hardware address,
    // or, with no name, of the first interface other than loopback; empty when there is none.
    static std::string ReadMacAddress(const std::string& strInterface = std::string());
    // The interface whose address stands for the device's: ROZODARU_NET_INTERFACE, or
    // empty (the first one that is not loopback).
    static std::string ConfiguredInterface();
};

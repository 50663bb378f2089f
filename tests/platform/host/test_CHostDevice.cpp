// The host's device and bundle facts: the bundle keys and platform configuration from
// their property lists, the Documents directory (given, or per bundle id under the
// data home, owner-only), bundle ids that would climb out of it, the version number.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "PlistText.h"
#include "TempDir.h"
#include "host/CHostDevice.h"

namespace {

using rztest::PlistText;

// Points XDG_DATA_HOME at a directory for the scope.
class DataHome {
public:
    // Remembers whether the variable was set and its value, so the destructor can restore it or
    // unset it.
    explicit DataHome(const std::string& strDir) {
        const char* psz = getenv("XDG_DATA_HOME");
        m_bHad = psz != nullptr;
        if (psz) m_strOld = psz;
        setenv("XDG_DATA_HOME", strDir.c_str(), 1);
    }
    ~DataHome() {
        if (m_bHad) setenv("XDG_DATA_HOME", m_strOld.c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
    }

private:
    bool m_bHad;
    std::string m_strOld;
};

// Both plists are read from the resource path; the Documents directory becomes the data home plus
// rozodaru/<bundle id>/, is created with mode 0700, and the system name reads "Linux".
TEST(CHostDeviceTest, ReadsTheBundleKeysAndMakesTheDocumentsPerBundleId) {
    rztest::TempDir dir;
    dir.write("bundle/Info.plist", PlistText({{"CFBundleDisplayName", "Sample"},
                                              {"CFBundleIdentifier", "com.example.game"},
                                              {"CFBundleShortVersionString", "2.10.3"},
                                              {"CFBundleVersion", "210"}}));
    dir.write("bundle/platformConfig.plist",
              PlistText({{"PlatformClassName", "OxPlatformDelegate"}, {"PlatformOperatorPath", "op/"}}));
    DataHome home(dir / "data");
    CHostDevice device;
    std::string strError;
    ASSERT_TRUE(device.Load(dir / "bundle/", "", strError)) << strError;
    EXPECT_EQ(dir / "bundle/", device.strResPath);
    EXPECT_EQ("Sample", device.strDisplayName);
    EXPECT_EQ("com.example.game", device.strIdentifier);
    EXPECT_EQ("210", device.strVersion);
    // VersionNumber gives 2 here while strVersion holds the CFBundleVersion text "210".
    EXPECT_EQ(2, device.VersionNumber());
    EXPECT_EQ("op/", device.PlatformCfg("PlatformOperatorPath"));
    EXPECT_EQ("", device.PlatformCfg("Missing"));
    EXPECT_EQ(dir / "data/rozodaru/com.example.game/", device.strDocPath);
    struct stat st;
    ASSERT_EQ(0, stat(device.strDocPath.c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 0777);
    EXPECT_FALSE(device.strDeviceName.empty());
    EXPECT_EQ("Linux", device.strSystemName);
}

TEST(CHostDeviceTest, GivenDocumentsWinAndAnUnsafeBundleIdIsReplaced) {
    rztest::TempDir dir;
    // "../../escape" would climb out of the data home, so it is replaced by a fallback id built
    // from the resource path, and no escape directory may appear.
    dir.write("bundle/Info.plist", PlistText({{"CFBundleIdentifier", "../../escape"}}));
    DataHome home(dir / "data");
    CHostDevice device;
    std::string strError;
    ASSERT_TRUE(device.Load(dir / "bundle", "", strError)) << strError;
    const std::string strFallback = CHostDevice::FallbackBundleId(device.strResPath);
    EXPECT_EQ(strFallback, device.strIdentifier);
    EXPECT_TRUE(CHostDevice::IsSafeBundleId(strFallback)) << strFallback;
    EXPECT_EQ(dir / "data/rozodaru/" + strFallback + "/", device.strDocPath);
    EXPECT_FALSE(std::filesystem::exists(dir / "escape"));
    // With no CFBundleShortVersionString in the plist, the version number is 0.
    EXPECT_EQ(0, device.VersionNumber());

    // Bundles without a usable id keep apart: from each other and from the sample.
    dir.write("other/Info.plist", PlistText({}));
    // A plist with no id also gets a fallback; because the fallback comes from the resource path,
    // the two bundles end up with different Documents directories.
    CHostDevice other;
    ASSERT_TRUE(other.Load(dir / "other", "", strError)) << strError;
    EXPECT_NE(device.strDocPath, other.strDocPath);
    for (const CHostDevice* p : {&device, &other}) EXPECT_NE("rozodaru.sample", p->strIdentifier);

    CHostDevice given;
    // A given Documents path overrides the per-id one; it gets a trailing "/" and is created.
    ASSERT_TRUE(given.Load(dir / "bundle", dir / "docs", strError)) << strError;
    EXPECT_EQ(dir / "docs/", given.strDocPath);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "docs"));

    CHostDevice missing;
    // A missing bundle fails the load, and the error names the path.
    EXPECT_FALSE(missing.Load(dir / "nothing", "", strError));
    EXPECT_NE(std::string::npos, strError.find("nothing")) << strError;
}

// A Documents directory that exists but takes no files (a pseudo file system refuses
// even the superuser) fails the load rather than a run that saves nothing.
TEST(CHostDeviceTest, AnUnwritableDocumentsDirectoryFailsTheLoad) {
    rztest::TempDir dir;
    dir.write("bundle/Info.plist", PlistText({{"CFBundleIdentifier", "com.example.game"}}));
    dir.write("file", "x");
    const struct {
        std::string strDocs;
        const char* pszError;
    } kCases[] = {{"/proc/self", "is not writable: "}, {dir / "file", "cannot make"}};
    for (const auto& c : kCases) {
        if (!std::filesystem::exists(c.strDocs)) continue;
        CHostDevice device;
        std::string strError;
        EXPECT_FALSE(device.Load(dir / "bundle", c.strDocs, strError)) << c.strDocs;
        EXPECT_NE(std::string::npos, strError.find(c.pszError)) << strError;
    }
    CHostDevice device;
    std::string strError;
    // The writability probe must remove its file, leaving a fresh Documents directory empty.
    ASSERT_TRUE(device.Load(dir / "bundle", dir / "docs", strError)) << strError;
    EXPECT_TRUE(std::filesystem::is_empty(dir / "docs")) << "the probe file is left behind";
}

// The saved variables, keychain and log are the user's alone: the Documents directory is
// owner-only whether made or given; a shared (sticky) directory is left as it is.
TEST(CHostDeviceTest, TheDocumentsDirectoryIsOwnerOnly) {
    rztest::TempDir dir;
    dir.write("bundle/Info.plist", PlistText({{"CFBundleIdentifier", "com.example.game"}}));
    std::filesystem::create_directories(dir / "open");
    std::filesystem::create_directories(dir / "shared");
    chmod((dir / "open").c_str(), 0755);
    chmod((dir / "shared").c_str(), 01777);
    const struct {
        std::string strDocs;
        unsigned uMode;
    } kCases[] = {{dir / "made/deep", 0700}, {dir / "open", 0700}, {dir / "shared", 01777}};
    for (const auto& c : kCases) {
        CHostDevice device;
        std::string strError;
        ASSERT_TRUE(device.Load(dir / "bundle", c.strDocs, strError)) << strError;
        struct stat st;
        ASSERT_EQ(0, stat(c.strDocs.c_str(), &st));
        EXPECT_EQ(c.uMode, st.st_mode & 07777) << c.strDocs;
    }
}

TEST(CHostDeviceTest, SafeBundleIds) {
    const struct {
        const char* pszId;
        bool bSafe;
    } kIds[] = {{"com.example.game", true},
                {"a-b_c.9", true},
                {"", false},
                {".hidden", false},
                {"..", false},
                {"a/b", false},
                {"a b", false},
                {"caf\xc3\xa9", false},
                {"x\ny", false},
                {"..a", false}};
    for (const auto& c : kIds) EXPECT_EQ(c.bSafe, CHostDevice::IsSafeBundleId(c.pszId)) << c.pszId;
    EXPECT_FALSE(CHostDevice::IsSafeBundleId(std::string(256, 'a')));
    EXPECT_TRUE(CHostDevice::IsSafeBundleId(std::string(255, 'a')));
}

TEST(CHostDeviceTest, MacAddressIsEmptyOrSixHexPairs) {
    const std::string strMac = CHostDevice::ReadMacAddress();
    if (strMac.empty()) return;
    // Six pairs and five colons make 17 characters; index i % 3 == 2 is a colon, and every other
    // character is an uppercase hex digit.
    ASSERT_EQ(17u, strMac.size()) << strMac;
    for (size_t i = 0; i < strMac.size(); ++i) {
        if (i % 3 == 2) EXPECT_EQ(':', strMac[i]);
        else EXPECT_TRUE(isxdigit(static_cast<unsigned char>(strMac[i])) && !islower(strMac[i])) << strMac;
    }
}

TEST(CHostDeviceTest, NamedInterfaceGivesItsOwnAddress) {
    // Loopback has an all-zero hardware address and is skipped unless named.
    EXPECT_EQ("00:00:00:00:00:00", CHostDevice::ReadMacAddress("lo"));
    EXPECT_NE("00:00:00:00:00:00", CHostDevice::ReadMacAddress());
    EXPECT_EQ("", CHostDevice::ReadMacAddress("no-such-interface0"));
}

}  // namespace

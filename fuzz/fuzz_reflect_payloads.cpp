// Fuzz target: the platform's reflect handlers over the scripts' payloads. The first
// byte picks the reflect id, the second is nParam1, the rest is the text; every
// handler but the version check (which would reach the network) runs against the
// device services over a temporary bundle, and the text also goes through the JSON
// reads and the URL splitting the handlers use.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CVxUtil.h"
#include "IVxMemery.h"
#include "VxEvtArgs.h"
#include "VxLog.h"
#include "analytics/COutsideServices.h"
#include "delegates/CStoreClient.h"
#include "delegates/CVersionCheck.h"
#include "reflect/PlatformReflects.h"
#include "services/CHostApplication.h"
#include "services/CPlatformServices.h"
#include "sharing/CShareClients.h"

namespace {

void IgnoreExit(int) {}

std::string s_strRoot;

void WriteFile(const std::string& strPath, const std::string& strBytes) {
    std::ofstream(strPath, std::ios::binary) << strBytes;
}

void RemoveRoot() {
    std::error_code ec;
    std::filesystem::remove_all(s_strRoot, ec);
}

void SetUpOnce() {
    IVxMemery::CreateInstance("fuzz");
    char szTemplate[] = "/tmp/rz-fuzz-reflect-XXXXXX";
    if (!mkdtemp(szTemplate)) abort();
    s_strRoot = szTemplate;
    atexit(RemoveRoot);
    for (const char* pszDir : {"/res", "/res/ini", "/docs", "/log"}) mkdir((s_strRoot + pszDir).c_str(), 0700);
    SetLogPath((s_strRoot + "/log").c_str());
    WriteFile(s_strRoot + "/res/ini/misc.ini", VxEncrypt("{\"accessGroup\": \"FUZZ.\"}"));
    WriteFile(s_strRoot + "/res/platformConfig.plist",
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>PlatformClassName</key>"
              "<string>PpPlatformDelegate</string><key>PlatformOperatorPath</key><string>op/</string></dict></plist>");
    CHostApplication::Get().SetExitHook(IgnoreExit);
    CHostApplication::Get().SetAlertAnswer(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool s_bInit = (SetUpOnce(), true);
    (void)s_bInit;
    if (size < 2) return 0;
    const std::vector<int> vecIds = PlatformReflectIds();
    const int nId = vecIds[data[0] % vecIds.size()];
    if (nId == 11) return 0;  // the version check fetches its URL
    const std::string strText(reinterpret_cast<const char*>(data) + 2, size - 2);

    CHostDevice device;
    device.strResPath = s_strRoot + "/res/";
    device.strDocPath = s_strRoot + "/docs/";
    device.strIdentifier = "fuzz";
    unlink((device.strDocPath + "Keychain.dat").c_str());
    CPlatformServices services(device, 640, 960);
    services.Config().Sdk().Preset(Json{{"weixinId", "wxfuzz"},
                                        {"sinaWeibo", {{"key", "k"}}},
                                        {"chartboost", {{"id", "i"}, {"key", "k"}, {"isOpen", true}}}});
    services.CreatePlatformDelegate();

    VxReflectEvtArgs args(nId, data[1], 0, VxString(strText));
    PlatformReflectHandler(nId)(args);
    services.didBecomeActive();

    std::string strHost, strTarget;
    unsigned short usPort = 0;
    CVersionCheck::SplitUrl(strText, strHost, usPort, strTarget);
    services.Notifications().Add(strText);
    services.Notifications().Delete(strText);
    services.Notifications().TakeDue(0);
    // Nothing the stand-ins recorded is kept from one input to the next.
    CHostApplication::Get().Reset();
    CHostApplication::Get().SetExitHook(IgnoreExit);
    CHostApplication::Get().SetAlertAnswer(0);
    COutsideServices::Get().Clear();
    CStoreClient::Get().Reset();
    CWeiboClient::Get().Reset();
    CWeixinClient::Get().Reset();
    return 0;
}

// Test host for the platform services in process: builds a bundle (script and
// operator packages through the project's builders, "platformConfig.plist", a
// scrambled "ini/misc.ini"), starts the shell through the root view controller's
// initMisc, records the relay events the platform posts, and fires reflect events as
// a script would. Every process-wide piece is put back at the end.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CPackBuilder.h"
#include "CVxUtil.h"
#include "ClientScripts.h"
#include "FrameworkTestEnv.h"
#include "PlistText.h"
#include "TEvent.h"
#include "TempDir.h"
#include "VxEvtArgs.h"
#include "analytics/COutsideServices.h"
#include "delegates/CStoreClient.h"
#include "host/CHostDevice.h"
#include "launch/CRootViewController.h"
#include "misc/CRelayEvent.h"
#include "platform/CCHostConfig.h"
#include "relay/CEnvRelay.h"
#include "services/CHostApplication.h"
#include "services/CPlatformServices.h"
#include "sharing/CShareClients.h"
#include "support/CCFileUtils.h"
#include "system/CReflectSystem.h"

namespace rztest {

// Records every relay event of one type as "type p1 p2 text"; answers 1 so that no
// script global runs for it.
class RelayRecorder : public VxEvtFuncImpl<RelayRecorder> {
public:
    explicit RelayRecorder(std::vector<std::string>* pLog) : m_pLog(pLog) {}
    int Invoke(VxEvtArgs& args) override {
        VxRelayEvtArgs& relay = static_cast<VxRelayEvtArgs&>(args);
        m_pLog->push_back(std::to_string(relay.EvtType) + " " + std::to_string(relay.nParam1) + " " +
                          std::to_string(relay.nParam2) + " " + relay.strArg);
        return 1;
    }

private:
    std::vector<std::string>* m_pLog;
};

inline int& ExitCode() {
    static int s_nCode = -1;
    return s_nCode;
}
inline void RecordExit(int nCode) { ExitCode() = nCode; }

class PlatformBootFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureFramework();
        CHostApplication::Get().Reset();
        CHostApplication::Get().SetExitHook(RecordExit);
        ExitCode() = -1;
        COutsideServices::Get().Clear();
        CStoreClient::Get().Reset();
        CWeiboClient::Get().Reset();
        CWeixinClient::Get().Reset();
        m_files = ClientScripts("function OnSysStartup() end\nfunction OnProcess() end\n");
        SdkConfig(R"({"googleTracking": {"id": "G-1", "lable": "L", "value": "9"},
                      "talkingData": {"key": "TD", "channelId": "ch"},
                      "umengIos": {"pad": "UPAD", "phone": "UPHONE", "channelId": "uc"},
                      "sdkInfo": {"checkUpdateUrl": "http://update.example/"},
                      "weixinId": "wx123", "sinaWeibo": {"key": "k", "secret": "s", "url": "http://r/"}})");
        m_dir.write("bundle/Info.plist", PlistText({{"CFBundleIdentifier", "test.services"},
                                                    {"CFBundleShortVersionString", "4.2"},
                                                    {"CFBundleVersion", "42"}}));
        PlatformConfig("OxPlatformDelegate");
        MiscIni("{\"accessGroup\": \"TEAM.\"}");
    }
    void TearDown() override { Stop(); }

    // ===== the bundle =====
    void SdkConfig(const std::string& strJson) { m_files["op/config.dat"] = VxEncrypt(strJson); }
    void MiscIni(const std::string& strJson) { m_dir.write("bundle/ini/misc.ini", VxEncrypt(strJson)); }
    void PlatformConfig(const std::string& strClass) {
        m_dir.write("bundle/platformConfig.plist",
                    PlistText({{"PlatformClassName", strClass}, {"PlatformOperatorPath", "op/"}}));
    }
    void BuildPackages() {
        std::map<std::string, CPackBuilder> packs;
        std::string strError;
        for (const auto& f : m_files)
            ASSERT_TRUE(packs[f.first.substr(0, f.first.find('/'))].AddFile(f.first, f.second, &strError)) << strError;
        std::string strList;
        for (const auto& p : packs) {
            ASSERT_TRUE(p.second.Write(m_dir.write("bundle/" + p.first + ".pak", ""), &strError)) << strError;
            strList += p.first + ".pak\n";
        }
        m_dir.write("bundle/ini/data.ini", strList);
    }

    // ===== running =====
    // Starts the client's platform side over the bundle; initMisc's answer.
    bool Start() {
        BuildPackages();
        std::string strError;
        std::filesystem::create_directories(m_dir / "docs");
        EXPECT_TRUE(m_device.Load(m_dir / "bundle", m_dir / "docs", strError)) << strError;
        e2d::CCHostConfig config;
        config.strResourceDir = m_device.strResPath;
        config.strDocumentsDir = m_device.strDocPath;
        config.strCachesDir = m_device.strDocPath + "Caches";
        config.strTempDir = m_dir / "tmp";
        e2d::CCHost::setConfig(config);
        m_pRoot.reset(new CRootViewController(m_device, 640, 960));
        const bool bOk = m_pRoot->initMisc();
        if (bOk) {
            for (int nType : {RELAY_EVENT_LOGIN, RELAY_EVENT_LOGOUT, RELAY_EVENT_INPUT, RELAY_EVENT_AUTOPATCH,
                              RELAY_EVENT_WEIXIN_SHARE_RST})
                SINGLETON(CRelayEvent).RegisterEvent(nType, RelayRecorder(&m_vecRelay).Clone());
        }
        return bOk;
    }
    void Stop() {
        m_pRoot.reset();
        ResetEnvRelay();
        e2d::CCFileUtils::purgeFileUtils();
        e2d::CCHost::resetConfig();
    }
    // One logic tick: the relay events posted so far reach the recorder.
    void Tick() { GetEnvRelay()->OnProcess(); }
    // Ticks and answers the relay events recorded, then forgets them.
    std::vector<std::string> Relayed() {
        Tick();
        std::vector<std::string> vec;
        vec.swap(m_vecRelay);
        return vec;
    }
    int Fire(int nId, const std::string& strText = std::string(), int nParam1 = 0) {
        VxReflectEvtArgs args(nId, nParam1, 0, VxString(strText));
        return SINGLETON(CReflectSystem).FireEvent(args);
    }
    CPlatformServices& Services() { return *m_pRoot->GetServices(); }

    TempDir m_dir;
    std::map<std::string, std::string> m_files;
    CHostDevice m_device;
    std::unique_ptr<CRootViewController> m_pRoot;
    std::vector<std::string> m_vecRelay;
};

}  // namespace rztest

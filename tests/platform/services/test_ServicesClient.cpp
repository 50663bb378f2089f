// The rozodaru client end to end over a bundle built here, with the platform
// services in place: the scripts log in without a store before their next tick, keep
// a keychain value that the next run of the client reads back, ask for the WeChat
// install record and hear a share's answer driven from the control surface; a value
// stored in the user defaults without a flush is there in the next run.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "CPackBuilder.h"
#include "CVxUtil.h"
#include "ClientProcess.h"
#include "ClientScripts.h"
#include "PlistText.h"
#include "TempDir.h"

namespace {

// The test's start-up script: it fires reflect events as a game would and prints
// "EVT ..." for what comes back.
const char* const kHostAdapter = R"(
local function evt(text) print("EVT " .. text) io.stdout:flush() end
local reflect = CReflectSystem:GetSingleton()
local function fire(id, text)
    local args = VxReflectEvtArgs:new_local(id, 0, 0, text or "")
    return reflect:FireEvent(args)
end
function OnSysStartup()
    local root = CEnvRoot:GetSingleton()
    local stored = root:GetKeychainItem("visits")
    evt("stored [" .. stored .. "]")
    local defaults = CCUserDefault:sharedUserDefault()
    local runs = defaults:getIntegerForKey("runs")
    evt("runs " .. runs)
    defaults:setIntegerForKey("runs", runs + 1)  -- never flushed: saved when the run ends
    evt("keychain " .. tostring(fire(30, '{"visits": "' .. (stored .. "x") .. '"}')))
    evt("login " .. tostring(fire(1, "")))
    evt("weixin " .. tostring(fire(28, '{"Scene": "GetWeixinInfo"}')))
    evt("share " .. tostring(fire(28, '{"Scene": "Sessin", "Text": "hi"}')))
    evt("none " .. tostring(fire(17, "")))
end
function OnProcess() end
function OnLogin(n, text) evt("OnLogin " .. n .. " [" .. text .. "]") end
function SetWeixinShareRst(text) evt("weixin " .. text) end
)";

class ServicesClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& script : rztest::ClientScripts(kHostAdapter))
            m_dir.write("src/" + script.first, script.second);
        m_dir.write("src/op/config.dat", VxEncrypt("{\"weixinId\": \"wx1\"}"));
        m_dir.write("src/ini/misc.ini", VxEncrypt("{\"accessGroup\": \"TEAM.\"}"));
        m_dir.write("src/Info.plist", rztest::PlistText({{"CFBundleIdentifier", "test.services"},
                                                         {"CFBundleShortVersionString", "1.0"}}));
        m_dir.write("src/platformConfig.plist",
                    rztest::PlistText({{"PlatformClassName", "OxPlatformDelegate"}, {"PlatformOperatorPath", "op/"}}));
        std::string strError;
        ASSERT_TRUE(BuildBundle(m_dir / "src", m_dir / "bundle", ".pak", {"ini"}, nullptr, &strError)) << strError;
    }
    // The "EVT" lines of one run of the client, driven by the control commands.
    std::vector<std::string> Run(const std::string& strCommands) {
        const std::string strControl = m_dir.write("control", "");
        rztest::ClientProcess client;
        EXPECT_TRUE(
            client.Start({m_dir / "bundle", "--documents", m_dir / "docs", "--size", "32x48", "--control", strControl},
                         m_dir / "out.txt"));
        EXPECT_TRUE(client.WaitForOutput("EVT none")) << client.Output();
        std::ofstream(strControl, std::ios::app) << strCommands << "quit\n";
        const int status = client.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << client.Output();
        std::vector<std::string> vecEvents;
        std::istringstream in(client.Output());
        for (std::string line; std::getline(in, line);)
            if (line.rfind("EVT ", 0) == 0) vecEvents.push_back(line.substr(4));
        return vecEvents;
    }

    rztest::TempDir m_dir;
};

TEST_F(ServicesClientTest, ScriptsReachThePlatformServicesAcrossTwoRuns) {
    const std::string strInfo =
        R"({"WeixinInstallUrl":"http://weixin.qq.com/","WeixinVersion":"1.5","bWeixinInstall":"1","bWeixinOpenApi":"1"})";
    const std::vector<std::string> vecFirst = {
        "stored []",
        "runs 0",
        "keychain true",
        "login true",
        "weixin true",
        "share true",
        "none false",
        "OnLogin 0 []",                    // posted at once: delivered at the next tick
        "weixin " + strInfo,               // the install record
        "weixin {\"WeixinCode\":\"-2\"}",  // the share's answer, from the control surface
    };
    EXPECT_EQ(vecFirst, Run("weixin-answer -2\n"));
    const std::vector<std::string> vecSecond = Run("");
    ASSERT_FALSE(vecSecond.empty());
    EXPECT_EQ("stored [x]", vecSecond[0]);  // the first run's keychain value
    EXPECT_EQ("runs 1", vecSecond.at(1));     // and its user defaults, stored without a flush
}

}  // namespace

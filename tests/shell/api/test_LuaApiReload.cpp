// A reload releases the shell's services before the Lua state closes: handles that a
// script kept on them are dead by the time OnSysShutdown runs, and a call through one
// raises a Lua error instead of reaching freed memory.
#include "ShellTestHost.h"
#include "misc/CRelayEvent.h"

namespace {

const char* const kHostAdapter = R"(
    function OnProcess()
        kept = kept or { net = CNetMgr:GetSingleton(), reflect = CReflectSystem:GetSingleton(),
                         relay = CRelayEvent:GetSingleton(), http = IVxHttp:GetInstance() }
    end
    local calls = {
        { 'net', function() return kept.net:Disconnect() end },
        { 'reflect', function() return kept.reflect:FireEvent(VxReflectEvtArgs(8, 0, 0, 'x')) end },
        { 'relay', function() return kept.relay:RegisterEvent(1, nil) end },
        { 'http', function() return kept.http:SendRequest(IVxHttp.Request()) end },
    }
    function OnSysShutdown()
        for _, c in ipairs(calls) do
            local ok, err = pcall(c[2])
            WriteLog('kept ' .. c[1] .. ': ' .. (ok and 'called' or 'error'))
        end
    end
)";

class LuaApiReload : public rztest::ShellTestHost {};

TEST_F(LuaApiReload, HandlesKeptOnReleasedServicesRaiseInOnSysShutdown) {
    File("script/HostAdapter.lua", kHostAdapter);
    ASSERT_TRUE(Start());
    Post(RELAY_EVENT_AUTOPATCH, 0);  // the platform is ready: the scripts run
    Root().OnProcess();
    ASSERT_EQ("userdata", Eval("type(kept.net)"));
    Root().SetReloadAll();
    Root().OnProcess();  // releases everything, runs OnSysShutdown, starts again
    const std::string strLog = LogText();
    for (const char* pszName : {"net", "reflect", "relay", "http"}) {
        EXPECT_NE(std::string::npos, strLog.find(std::string("kept ") + pszName + ": error")) << pszName << "\n"
                                                                                             << strLog;
    }
    // The new state has live services again.
    Post(RELAY_EVENT_AUTOPATCH, 0);
    Root().OnProcess();
    EXPECT_EQ("true", Eval("kept.net ~= nil and kept.http ~= nil"));
}

}  // namespace

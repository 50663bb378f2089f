// The shell facade without a shell and its init record: every field of the record
// from its own argument (a swap of two arguments shows), null texts as empty texts,
// whole pixels, the patch path; forwarding that does nothing and posts that are
// dropped with a log line while no shell runs.
#include <gtest/gtest.h>

#include "CVxUtil.h"
#include "LogCapture.h"
#include "TEvent.h"
#include "VxEvtArgs.h"
#include "relay/CEnvRelay.h"

namespace {

// The log's messages joined, one a line.
std::string AllMessages(const rztest::LogCapture& log) {
    // Each message gets its own newline, so a searched phrase without a newline cannot match
    // across two messages.
    std::string s;
    for (const std::string& m : log.Messages()) s += m + "\n";
    return s;
}

// Every text argument is distinct, so passing any two in swapped order would put a wrong value in
// some field and fail its check; 320.0f * 2 is exactly 640, so no rounding is involved.
TEST(CEnvRelayTest, InitRecordTakesEachFieldFromItsOwnArgument) {
    const ENV_INIT_INFO info =
        CEnvRelay::MakeInitInfo(320.0f * 2, 480.0f * 2, "/res/", "/docs/", "device", 2, "version-name", "unique-id",
                                "mac", "operator/", "package-id", "idfa", "idfv", "system-version", 3);
    EXPECT_EQ(640, info.nWidth);
    EXPECT_EQ(960, info.nHeight);
    EXPECT_EQ("/res/", info.strResPath);
    EXPECT_EQ("/docs/", info.strDocPath);
    EXPECT_EQ("device", info.strDeviceName);
    EXPECT_EQ(2, info.nVersion);
    EXPECT_EQ("unique-id", info.strUniqueId);
    EXPECT_EQ("version-name", info.strVersionName);
    EXPECT_EQ("operator/", info.strOperatorPath);
    EXPECT_EQ("package-id", info.strPkgIdentifier);
    EXPECT_EQ("idfa", info.strIdfa);
    EXPECT_EQ("system-version", info.strDeviceVer);
    EXPECT_EQ(3, info.nExeVer);
    EXPECT_EQ("idfv", info.strIdfv);
    EXPECT_EQ("mac", info.strMacAddr);
    // The patch path is the documents path with "Patch/" appended: "/docs/" becomes
    // "/docs/Patch/".
    EXPECT_EQ("/docs/Patch/", info.strPatchPath);
}

// Every text argument is null here, and the sizes probe how floats become whole pixels.
TEST(CEnvRelayTest, InitRecordEdges) {
    const struct {
        float fWidth, fHeight;
        int nWidth, nHeight;
    } kSizes[] = {{639.9f, 959.99f, 639, 959}, {0, 0, 0, 0}, {-1.5f, 2.5f, -1, 2}, {1.0f / 0.0f, 0.0f / 0.0f, 0, 0}};
    for (const auto& s : kSizes) {
        const ENV_INIT_INFO info =
            CEnvRelay::MakeInitInfo(s.fWidth, s.fHeight, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, 0);
        // Streaming the float into the failure message names the case that failed.
        EXPECT_EQ(s.nWidth, info.nWidth) << s.fWidth;
        EXPECT_EQ(s.nHeight, info.nHeight) << s.fHeight;
        // All eleven text fields must come out as empty strings when their arguments are null.
        for (const VxString* p : {&info.strResPath, &info.strDocPath, &info.strDeviceName, &info.strUniqueId,
                                  &info.strVersionName, &info.strOperatorPath, &info.strPkgIdentifier, &info.strIdfa,
                                  &info.strDeviceVer, &info.strIdfv, &info.strMacAddr})
            EXPECT_EQ("", *p);
        // With an empty documents path, the patch path is the bare suffix.
        EXPECT_EQ("Patch/", info.strPatchPath);
    }
}

// Answers a distinctive 7, so the recording shell can show that the registered handler itself
// reached it.
int CountingHandler(VxEvtArgs&) { return 7; }

// A default-constructed relay has no shell: both getters answer 0 and each forwarding call must
// return without effect, while each dropped post writes one log line.
TEST(CEnvRelayTest, WithoutShellForwardingDoesNothingAndPostsAreDroppedWithALine) {
    rztest::LogCapture log;
    CEnvRelay relay;
    EXPECT_EQ(nullptr, relay.GetShell());
    EXPECT_EQ(0, relay.GetLogicFps());
    EXPECT_EQ(0, relay.GetDrawInterval());
    relay.OnProcess();
    relay.OnMemoryLow(2);
    relay.OnEnterBackground();
    relay.OnEnterForeground();
    relay.OnNetworkStatusChanged(1);
    relay.SetReturnString(nullptr);
    relay.UpdateMemInfo(1, 2, 3, 0, 1.5f);
    relay.RegisterReflect(8, VxEvtGlobalFuncObj(CountingHandler));
    relay.SaveVariables();

    // Type 4 is logged together with its name, RELAY_EVENT_AUTOPATCH.
    VxRelayEvtArgs relayArgs(4, 0, 0);
    relay.PostRelayEvent(relayArgs);
    // A reflect record with id 8 is not a relay record, so PostRelayEvent must check the record's
    // kind and log a line of its own for it.
    VxReflectEvtArgs otherKind(8);
    relay.PostRelayEvent(otherKind);
    const std::string strLog = AllMessages(log);
    EXPECT_NE(std::string::npos, strLog.find("relay event 4 (RELAY_EVENT_AUTOPATCH) dropped: the shell is not running")) << strLog;
    EXPECT_NE(std::string::npos, strLog.find("event 8 is not a relay record; dropped")) << strLog;
}

// With no packages, lookups answer empty text, null names included; Decrypt answers empty for null
// and empty input and reverses VxEncrypt.
TEST(CEnvRelayTest, FilesAndDescramblingWithoutPackages) {
    CEnvRelay relay;
    EXPECT_EQ("", relay.GetPackFile("ini/none.ini"));
    EXPECT_EQ("", relay.GetPackFile(nullptr));
    EXPECT_EQ("", relay.GetPackFileDecrypted(nullptr));
    EXPECT_EQ("", relay.Decrypt(nullptr));
    EXPECT_EQ("", relay.Decrypt(""));
    const VxString strScrambled = VxEncrypt("{\"accessGroup\":\"x\"}");
    EXPECT_EQ("{\"accessGroup\":\"x\"}", relay.Decrypt(strScrambled.c_str()));
}

// A shell that records what the facade forwards.
class RecordingShell : public IEnvAdapter {
public:
    // Only the calls the test checks push a line; the other overrides answer neutral values.
    bool Init(const ENV_INIT_INFO&) override { return true; }
    void Release() override { calls.push_back("Release"); }
    void OnProcess() override { calls.push_back("OnProcess"); }
    void Reserved1() override {}
    void OnMemoryLow(int n) override { calls.push_back("OnMemoryLow " + std::to_string(n)); }
    void UpdateMemInfo(unsigned a, unsigned b, unsigned c, int d, float e) override {
        calls.push_back("UpdateMemInfo " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " +
                        std::to_string(d) + " " + std::to_string(e));
    }
    void Reserved2() override {}
    void ChangeGameViewSize(int, int) override {}
    // Invokes the forwarded handler once with a record of the same id and records its answer, so
    // "-> 7" proves CountingHandler came through; the const_cast is needed because Invoke is not
    // const.
    void RegisterReflect(int nId, const VxEvtFunc& handler) override {
        VxEvtArgs args(nId);
        calls.push_back("RegisterReflect " + std::to_string(nId) + " -> " +
                        std::to_string(const_cast<VxEvtFunc&>(handler).Invoke(args)));
    }
    // 33 and 30 differ, so a mix-up between GetDrawInterval and GetLogicFps would show.
    unsigned GetDrawInterval() override { return 33; }
    unsigned GetLogicFps() override { return 30; }
    void OnNetworkStatusChanged(int n, int p) override {
        calls.push_back("OnNetworkStatusChanged " + std::to_string(n) + " " + std::to_string(p));
    }
    void OnEnterBackground() override { calls.push_back("OnEnterBackground"); }
    void OnEnterForeground() override { calls.push_back("OnEnterForeground"); }
    void SetSdkFuncStatus(const StringT<char>&, int) override {}
    void OnAvaliableStorageSize(int) override {}
    void SetReturnString(const StringT<char>& s) override { calls.push_back("SetReturnString [" + s + "]"); }
    ITouchEventListener* GetTouchEvent() override { return nullptr; }
    IInputEventListener* GetInputListener() override { return nullptr; }
    IRelayEventListener* GetRelayEvent() override { return nullptr; }

    std::vector<std::string> calls;
};

// The relay lives in an inner scope that ends before the check, so the Release from its destructor
// is recorded last.
TEST(CEnvRelayTest, ForwardsToTheShellAndKeepsTheLastNetworkStatus) {
    RecordingShell shell;
    {
        CEnvRelay relay(&shell);
        EXPECT_EQ(30, relay.GetLogicFps());
        EXPECT_EQ(33, relay.GetDrawInterval());
        relay.OnProcess();
        relay.OnMemoryLow(2);
        // std::to_string prints floats with six decimals, hence 12.500000.
        relay.UpdateMemInfo(100, 200, 300, 1, 12.5f);
        relay.RegisterReflect(8, VxEvtGlobalFuncObj(CountingHandler));
        relay.OnEnterBackground();
        relay.OnEnterForeground();
        // A null text is forwarded as an empty string, shown as "[]".
        relay.SetReturnString(nullptr);
        relay.SetReturnString("value");
        // The first check reports (status, 0); the same result again (1, 1); then a change.
        relay.OnNetworkStatusChanged(1);
        relay.OnNetworkStatusChanged(1);
        // The second argument is the previous status, starting at 0: 1 after 0 gives (1, 0), 1
        // after 1 gives (1, 1), and 0 after 1 gives (0, 1).
        relay.OnNetworkStatusChanged(0);
    }
    const std::vector<std::string> expected = {
        "OnProcess",
        "OnMemoryLow 2",
        "UpdateMemInfo 100 200 300 1 12.500000",
        "RegisterReflect 8 -> 7",
        "OnEnterBackground",
        "OnEnterForeground",
        "SetReturnString []",
        "SetReturnString [value]",
        "OnNetworkStatusChanged 1 0",
        "OnNetworkStatusChanged 1 1",
        "OnNetworkStatusChanged 0 1",
        "Release",  // the facade's destructor
    };
    EXPECT_EQ(expected, shell.calls);
}

}  // namespace

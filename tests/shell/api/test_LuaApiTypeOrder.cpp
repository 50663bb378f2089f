// The script API module registers its user types in a fixed order: read back from the
// generated binding's type registrations.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(LuaApiTypeOrder, UserTypesRegisteredInTheModulesOrder) {
    const std::vector<std::string> vExpected = {
        "CVxUtil", "CVxUtil::MEM_INFO", "CVxUtil::SALT_KEY_INFO", "VxVector", "VxPoint", "VxSize", "VxRect", "CMd5",
        "VxEvtArgs", "VxEvtFunc", "VxReflectEvtArgs", "VxEvent", "VxEvent::Args", "CNetMgr", "CVariableSystem",
        "CReflectSystem", "CRelayEvent", "CEnvRoot", "CVxDirUtils", "CVxFilePack", "IHttpBufferReader", "Interface",
        "IVxHttp", "IVxHttp::Request", "IVxHttp::Response", "IVxHttp::DownloadInfo", "std::map<String,String>",
        "BUFFER", "CEngineDelegate", "CUMengAgent", "CTalkingDataAgent",
        // The host helper's class table, which MakeCallback needs, comes after the module's own.
        "VxHostHelperAction"};
    std::ifstream in(RZ_LUAEXPORT_BINDING);
    ASSERT_TRUE(in) << RZ_LUAEXPORT_BINDING;
    const std::string strCall = " tolua_usertype(tolua_S,\"";
    std::vector<std::string> vSeen;
    std::string strLine;
    while (std::getline(in, strLine)) {
        if (strLine.compare(0, strCall.size(), strCall) != 0) continue;
        size_t uEnd = strLine.find('"', strCall.size());
        ASSERT_NE(std::string::npos, uEnd) << strLine;
        vSeen.push_back(strLine.substr(strCall.size(), uEnd - strCall.size()));
    }
    EXPECT_EQ(vExpected, vSeen);
}

}  // namespace

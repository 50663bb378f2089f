// The engine module's open function read back from the generated unit: each class
// with its base and collector, classes and constants in the module's order, and the
// global functions complete and in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "EngineRegistration.h"

namespace rztest {
namespace {

struct SeenClass {
    std::string name;
    std::string base;
    bool collected;
};

struct Registered {
    std::vector<SeenClass> classes;      // first registration of each
    std::vector<std::string> functions;  // in the global table
    std::vector<std::string> constants;  // in the global table
    std::map<std::string, std::vector<std::string>> classConstants;  // in a class table
};

// The arguments after "tolua_S," of the call named on the line: quoted ones without
// their quotes; empty when the line holds no such call.
std::vector<std::string> CallArguments(const std::string& line, const std::string& call) {
    std::vector<std::string> args;
    size_t at = line.find(call + "(tolua_S,");
    if (at == std::string::npos || (at > 0 && line[at - 1] != ' ' && line[at - 1] != '_')) return args;
    at += call.size() + sizeof("(tolua_S,") - 1;
    while (at < line.size() && line[at] != ')') {
        size_t end = line[at] == '"' ? line.find('"', at + 1) + 1 : line.find_first_of(",)", at);
        std::string arg = line.substr(at, end - at);
        if (arg.size() >= 2 && arg.front() == '"') arg = arg.substr(1, arg.size() - 2);
        args.push_back(arg);
        at = line[end] == ',' ? end + 1 : end;
    }
    return args;
}

// Walks the open function: module depth 1 is the global table.
Registered ReadOpenFunction() {
    std::ifstream in(RZ_ENGINE_BINDING);
    Registered r;
    std::set<std::string> seenClasses;
    std::string line;
    bool bOpen = false;
    int nDepth = 0;
    std::string strClass;  // the class table entered at depth 2
    while (std::getline(in, line)) {
        if (line.find("int tolua_EngineBinding_open (lua_State* tolua_S)") != std::string::npos) bOpen = true;
        if (!bOpen) continue;
        std::vector<std::string> module = CallArguments(line, "tolua_beginmodule");
        if (!module.empty() && ++nDepth == 2) strClass = module[0];
        if (line.find("tolua_endmodule(tolua_S)") != std::string::npos && --nDepth == 0) break;
        std::vector<std::string> args = CallArguments(line, "tolua_cclass");
        if (args.size() == 4) {
            if (seenClasses.insert(args[1]).second) r.classes.push_back({args[1], args[2], args[3] != "NULL"});
            continue;
        }
        if (nDepth == 2) {
            args = CallArguments(line, "tolua_constant");
            if (!args.empty()) r.classConstants[strClass].push_back(args[0]);
        }
        if (nDepth != 1) continue;
        args = CallArguments(line, "tolua_function");
        if (args.empty()) args = CallArguments(line, "rz_tolua_method");
        if (!args.empty()) r.functions.push_back(args[0]);
        args = CallArguments(line, "tolua_constant");
        if (!args.empty()) r.constants.push_back(args[0]);
    }
    return r;
}

// True when every item of part occurs in whole in the same order.
bool InOrder(const std::vector<std::string>& part, const std::vector<const char*>& whole) {
    size_t at = 0;
    for (const std::string& s : part) {
        while (at < whole.size() && s != whole[at]) ++at;
        if (at++ >= whole.size()) return false;
    }
    return true;
}

TEST(EngineBindingRegistration, ClassesKeepTheirBasesAndCollectors) {
    Registered r = ReadOpenFunction();
    ASSERT_FALSE(r.classes.empty()) << RZ_ENGINE_BINDING;
    std::map<std::string, ClassRegistration> expected;
    std::vector<const char*> order;
    for (const ClassRegistration& c : EngineClasses()) {
        expected[c.name] = c;
        order.push_back(c.name);
    }
    std::vector<std::string> names;
    for (const SeenClass& c : r.classes) {
        names.push_back(c.name);
        auto it = expected.find(c.name);
        ASSERT_NE(expected.end(), it) << c.name << " is no class of the module";
        EXPECT_EQ(std::string(it->second.base), c.base) << c.name;
        EXPECT_EQ(it->second.collected, c.collected) << c.name;
    }
    EXPECT_TRUE(InOrder(names, order));
    for (const char* name :
         {"kmMat4", "ccColor3B", "ccAnimationFrameData", "CCObject", "CCPoint", "CCRect", "CCArray", "CCDictionary",
          "CCString", "CCEGLViewProtocol", "CCEGLView", "CCRGBAProtocol", "CCFileUtils", "CCAffineTransform"}) {
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), name)) << name;
    }
}

TEST(EngineBindingRegistration, EveryGlobalFunctionInOrder) {
    Registered r = ReadOpenFunction();
    std::vector<std::string> expected(EngineGlobalFunctions().begin(), EngineGlobalFunctions().end());
    ASSERT_EQ(86u, expected.size());
    EXPECT_EQ(expected, r.functions);
}

TEST(EngineBindingRegistration, GlobalConstantsInOrder) {
    Registered r = ReadOpenFunction();
    ASSERT_EQ(473u, EngineGlobalConstants().size());
    EXPECT_EQ(463u, std::set<std::string>(EngineGlobalConstants().begin(), EngineGlobalConstants().end()).size());
    EXPECT_TRUE(InOrder(r.constants, EngineGlobalConstants()));
    // The first 373: blend factors, text alignment, resolution policies, languages and
    // targets, projections, keypad events, node constants, the main GL group, pixel and
    // image formats.
    std::vector<std::string> first(EngineGlobalConstants().begin(), EngineGlobalConstants().begin() + 373);
    EXPECT_EQ("kCCImageFormatPNG", first.back());
    ASSERT_GE(r.constants.size(), first.size());
    EXPECT_EQ(first, std::vector<std::string>(r.constants.begin(), r.constants.begin() + 373));
    // And the whole list: every name, in order, and no other.
    EXPECT_EQ(std::vector<std::string>(EngineGlobalConstants().begin(), EngineGlobalConstants().end()), r.constants);
}

TEST(EngineBindingRegistration, ClassConstantsInTheirTables) {
    Registered r = ReadOpenFunction();
    std::map<std::string, std::vector<std::string>> expected;
    for (const auto& entry : EngineClassConstants())
        expected[entry.first] = std::vector<std::string>(entry.second.begin(), entry.second.end());
    EXPECT_EQ(expected, r.classConstants);
}

}  // namespace
}  // namespace rztest

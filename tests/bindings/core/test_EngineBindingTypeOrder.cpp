// The engine module registers its type names in the module's fixed order: the
// generated registrations read back against the order list the build uses.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The names of the order list: bare or quoted words after "set(RZ_ENGINE_TYPE_ORDER".
std::vector<std::string> OrderList() {
    // Lines that start with '#' are dropped before the search, so a commented-out set(...) never
    // matches. The kept lines are joined back with newlines, which the scanner below skips as
    // whitespace.
    std::ifstream in(RZ_ENGINE_TYPES);
    std::string strText, strLine;
    while (std::getline(in, strLine)) {
        if (strLine.compare(0, 1, "#") != 0) strText += strLine + "\n";
    }
    std::vector<std::string> vNames;
    size_t at = strText.find("set(RZ_ENGINE_TYPE_ORDER");
    if (at == std::string::npos) return vNames;
    // sizeof of the literal counts its terminating NUL, hence the -1: `at` lands on the first
    // character after the call text.
    at += sizeof("set(RZ_ENGINE_TYPE_ORDER") - 1;
    while (at < strText.size()) {
        char c = strText[at];
        if (isspace(static_cast<unsigned char>(c))) {
            ++at;
        } else if (c == ')') {
            break;
        } else if (c == '"') {
            // A quoted name runs up to the next quote, and scanning resumes just after it, so a
            // name with spaces or brackets such as "std::vector<CCPoint*>" stays whole.
            size_t end = strText.find('"', at + 1);
            vNames.push_back(strText.substr(at + 1, end - at - 1));
            at = end + 1;
        } else {
            // A bare word ends at a space, a newline or ')'; a ')' is left in place for the next
            // pass of the loop to stop on.
            size_t end = strText.find_first_of(" \n)", at);
            vNames.push_back(strText.substr(at, end - at));
            at = end;
        }
    }
    return vNames;
}

// Collects, in file order, the names the generated binding source passes to tolua_usertype; a line
// counts only if it starts with exactly the call text, leading space included.
std::vector<std::string> Registered() {
    std::ifstream in(RZ_ENGINE_BINDING);
    const std::string strCall = " tolua_usertype(tolua_S,\"";
    std::vector<std::string> vSeen;
    std::string strLine;
    while (std::getline(in, strLine)) {
        if (strLine.compare(0, strCall.size(), strCall) != 0) continue;
        size_t uEnd = strLine.find('"', strCall.size());
        vSeen.push_back(strLine.substr(strCall.size(), uEnd - strCall.size()));
    }
    return vSeen;
}

TEST(EngineBindingTypeOrder, TheOrderListHoldsEveryTypeNameOnce) {
    std::vector<std::string> vOrder = OrderList();
    ASSERT_EQ(270u, vOrder.size());
    EXPECT_EQ("kmMat4", vOrder.front());
    EXPECT_EQ("CCControlSwitch", vOrder.back());
    // A set as large as the list proves that no name appears twice.
    EXPECT_EQ(270u, std::set<std::string>(vOrder.begin(), vOrder.end()).size());
    EXPECT_NE(vOrder.end(), std::find(vOrder.begin(), vOrder.end(), "std::vector<CCPoint*>"));
}

TEST(EngineBindingTypeOrder, RegistrationsFollowTheOrderList) {
    std::vector<std::string> vOrder = OrderList();
    std::vector<std::string> vSeen = Registered();
    ASSERT_FALSE(vSeen.empty()) << RZ_ENGINE_BINDING;
    EXPECT_NE(vSeen.end(), std::find(vSeen.begin(), vSeen.end(), "CCObject"));
    std::vector<std::string> vExpected;
    // Keeping only the order entries that were registered and comparing with vSeen requires
    // registrations in list order, each once, and none outside the list: order [a, b, c] with
    // registrations [c, a] expects [a, c] and fails.
    std::set<std::string> setSeen(vSeen.begin(), vSeen.end());
    for (const std::string& s : vOrder) {
        if (setSeen.count(s)) vExpected.push_back(s);
    }
    EXPECT_EQ(vExpected, vSeen);
}

}  // namespace

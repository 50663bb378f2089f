// The extension module's open function read back from the generated unit: its type
// names, classes with their bases and collectors, constants and variables, each in
// the module's order.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace rztest {
namespace {

// Scans the generated binding source one line at a time and rebuilds, from the quoted string
// arguments of its tolua calls, what the extension module registers. Quoted pulls the quoted
// arguments out of a single call on a line. ReadModule keeps type names only from before the open
// function, and classes, module method names, constants and variables only from inside it. Classes
// and constants also go, in the order they appear, into one shared sequence, so the tests can
// check how the two are interleaved. The three tests each compare one part of the result with a
// fixed expected list.
struct Registered {
    std::vector<std::string> types;
    std::vector<std::string> classes;  // "name:base:collected", first registration of each
    std::vector<std::string> constants;
    std::vector<std::string> variables;
    std::vector<std::string> sequence;  // classes and constants as they come
    std::map<std::string, std::string> functions;  // class: its names, one per registration
};

// The quoted arguments of the call on the line, and whether its last one is NULL.
std::vector<std::string> Quoted(const std::string& line, const std::string& call, bool* pNull = nullptr) {
    std::vector<std::string> args;
    // The call must be written as "name(tolua_S," so that only real calls match, not other
    // mentions of the name.
    size_t at = line.find(call + "(tolua_S,");
    // A hit preceded by any character other than a space or an underscore is part of a longer
    // identifier and yields no arguments.
    if (at == std::string::npos || (at > 0 && line[at - 1] != ' ' && line[at - 1] != '_')) return args;
    // Quotes are taken in pairs. After each argument the search resumes past its closing quote, so
    // text between two arguments is never read as an argument.
    for (size_t q = line.find('"', at); q != std::string::npos; q = line.find('"', q + 1)) {
        size_t end = line.find('"', q + 1);
        args.push_back(line.substr(q + 1, end - q - 1));
        q = end;
    }
    // A NULL last argument means the class gets no collector. The flag is set only when the call
    // was found.
    if (pNull) *pNull = line.find(",NULL);") != std::string::npos;
    return args;
}

Registered ReadModule() {
    // If the file cannot be opened, getline fails at once and every list in the result stays
    // empty, so each comparison below fails against its expected list.
    std::ifstream in(RZ_EXTENDS_BINDING);
    Registered r;
    std::string line;
    bool bOpen = false;
    std::string strModule;
    while (std::getline(in, line)) {
        std::vector<std::string> args = Quoted(line, "tolua_usertype");
        // Type names count only before the open function, which is the part of the file where the
        // usertypes are declared.
        if (!args.empty() && !bOpen) r.types.push_back(args[0]);
        // bOpen is set on the signature line itself and stays set, so everything after that line
        // is treated as the open function's body.
        if (line.find("int tolua_EngineExtends_open (lua_State* tolua_S)") != std::string::npos) bOpen = true;
        if (!bOpen) continue;
        bool bNull = false;
        args = Quoted(line, "tolua_cclass", &bNull);
        // tolua_cclass carries three quoted arguments: the Lua name, the C type name (args[1]) and
        // the base (args[2]). An empty base gives entries such as
        // "CCBAnimationManagerDelegate::-".
        if (args.size() == 3) {
            std::string entry = args[1] + ":" + args[2] + ":" + (bNull ? "-" : "gc");
            bool bSeen = false;
            // A class counts as already seen when some earlier entry starts with its name followed
            // by a colon. So "CCNode:" does not match "CCNodeLoader:...", and only the first
            // registration is kept.
            for (const std::string& c : r.classes) bSeen |= c.compare(0, args[1].size() + 1, args[1] + ":") == 0;
            if (!bSeen) r.classes.push_back(entry), r.sequence.push_back(args[1]);
            // A class line is not checked for any of the other calls.
            continue;
        }
        args = Quoted(line, "tolua_beginmodule");
        if (!args.empty()) strModule = args[0];
        // The current module ends at tolua_endmodule. Methods registered outside any module are
        // ignored.
        if (line.find("tolua_endmodule(tolua_S)") != std::string::npos) strModule.clear();
        args = Quoted(line, "tolua_method");
        if (!args.empty() && !strModule.empty()) {
            std::string& names = r.functions[strModule];
            // Names are joined by spaces, and each overload adds the name again, so three
            // runAnimations registrations give "runAnimations runAnimations runAnimations".
            names += (names.empty() ? "" : " ") + args[0];
        }
        args = Quoted(line, "tolua_constant");
        // Constants share the sequence with classes, which keeps the order in which the two are
        // interleaved.
        if (!args.empty()) r.constants.push_back(args[0]), r.sequence.push_back(args[0]);
        args = Quoted(line, "tolua_variable");
        if (!args.empty()) r.variables.push_back(args[0]);
    }
    return r;
}

TEST(EngineExtendsRegistration, TypeNamesInOrder) {
    const std::vector<std::string> expected = {
        "CCPoint", "CCBSelectorResolver", "CCBMemberVariableAssigner", "CCTableViewCellEx", "CCScrollViewExDelegate",
        "CCNode", "CCTableViewCell", "CCNodeLoaderLibraryProxy", "CCTableViewVerticalFillOrder", "CCNodeLoaderLibrary",
        "CCTableViewDataSource", "CCObject", "CCTableView", "CCBAnimationManagerDelegate",
        "CCBAnimationManagerDelegateProxy", "CCNodeLoader", "CCSize", "CCBLayerLoaderProxy", "CCNodeLoaderListener",
        "CCGLProgramProxy", "CCTableViewProxy", "CCBLayerProxy", "CCTableViewEx", "CCGLProgram", "CCScale9Sprite",
        "CCTableViewDelegate", "CCBReader", "CCScene", "CCBAnimationManager", "CCLayerLoader", "CCLayer",
        "CCScrollViewEx"};
    EXPECT_EQ(expected, ReadModule().types) << RZ_EXTENDS_BINDING;
}

TEST(EngineExtendsRegistration, ClassesWithBasesAndCollectorsThenConstantsAndVariables) {
    Registered r = ReadModule();
    // The collectors of engine objects release Lua's reference (the engine may hold
    // them still); the two plain classes are destroyed.
    const std::vector<std::string> classes = {"CCBLayerProxy:CCLayer:-",
                                              "CCNodeLoader:CCObject:-",
                                              "CCLayerLoader:CCNodeLoader:-",
                                              "CCBLayerLoaderProxy:CCLayerLoader:-",
                                              "CCNodeLoaderLibrary:CCObject:gc",
                                              "CCNodeLoaderLibraryProxy:CCNodeLoaderLibrary:-",
                                              "CCBAnimationManagerDelegate::-",
                                              "CCBAnimationManager:CCObject:-",
                                              "CCBAnimationManagerDelegateProxy:CCBAnimationManagerDelegate:gc",
                                              "CCBReader:CCObject:gc",
                                              "CCScrollViewExDelegate::gc",
                                              "CCScrollViewEx:CCLayer:gc",
                                              "CCTableViewCellEx:CCTableViewCell:-",
                                              "CCTableViewEx:CCTableView:-",
                                              "CCTableViewProxy:CCLayer:-",
                                              "CCGLProgramProxy:CCGLProgram:-"};
    EXPECT_EQ(classes, r.classes);
    const std::vector<std::string> constants = {"kCCScrollViewExDirectionNone", "kCCScrollViewExDirectionHorizontal",
                                                "kCCScrollViewExDirectionVertical", "kCCScrollViewExDirectionBoth"};
    EXPECT_EQ(constants, r.constants);
    // 16 classes plus 4 constants make 20 entries. CCBReader is the tenth class (index 9), the
    // four constants fill indexes 10 to 13, and CCScrollViewExDelegate follows at 14.
    ASSERT_EQ(20u, r.sequence.size());
    EXPECT_EQ("CCBReader", r.sequence[9]);
    EXPECT_EQ("kCCScrollViewExDirectionNone", r.sequence[10]);
    EXPECT_EQ("CCScrollViewExDelegate", r.sequence[14]);
    // Only the two hidden variables are registered, and they appear in this order.
    EXPECT_EQ((std::vector<std::string>{"__CCTableViewDataSource__", "__CCTableViewDelegate__"}), r.variables);
}

// Each class's functions in registration order, each overload once, with the
// constructors' three names per overload.
TEST(EngineExtendsRegistration, FunctionsOfEachClassInOrder) {
    // Each constructor overload registers three names. This is why CCBReader, with three
    // overloads, repeats the triple three times.
    const std::string ctor = "new new_local .call";
    const std::map<std::string, std::string> expected = {
        {"CCBLayerProxy", "getType create hook"},
        {"CCLayerLoader", "loader"},
        {"CCBLayerLoaderProxy", "loader hook"},
        {"CCNodeLoaderLibrary", "library " + ctor +
                                    " delete registerDefaultCCNodeLoaders registerCCNodeLoader unregisterCCNodeLoader "
                                    "getCCNodeLoader purge sharedCCNodeLoaderLibrary purgeSharedCCNodeLoaderLibrary "
                                    "newDefaultCCNodeLoaderLibrary"},
        {"CCNodeLoaderLibraryProxy", "newDefaultCCNodeLoaderLibrary hook"},
        {"CCBAnimationManager", "setDelegate runAnimations runAnimations runAnimations"},
        {"CCBAnimationManagerDelegateProxy", ctor + " delete hook"},
        {"CCBReader", ctor + " " + ctor + " " + ctor +
                          " delete getAnimationManager readNodeGraphFromFile readNodeGraphFromFile "
                          "readNodeGraphFromFile createSceneWithNodeGraphFromFile createSceneWithNodeGraphFromFile "
                          "createSceneWithNodeGraphFromFile"},
        {"CCScrollViewExDelegate", "delete scrollViewDidScroll scrollViewDidZoom"},
        {"CCScrollViewEx",
         ctor + " delete init registerWithTouchDispatcher create create initWithViewSize setContentOffset "
                "getContentOffset setContentOffsetInDuration setZoomScale setZoomScale getZoomScale "
                "setZoomScaleInDuration minContainerOffset maxContainerOffset isNodeVisible pause resume isDragging "
                "isTouchMoved isBounceable isClippingToBounds setBounceable setClippingToBounds getViewSize "
                "setViewSize getContainer setContainer getDirection setDirection setContentSize getContentSize "
                "updateInset visit addChild addChild addChild setTouchEnabled setScrollBar setScrollOffset"},
        {"CCTableViewCellEx", "create"},
        // The fill order also as a number, tried first.
        {"CCTableViewEx",
         "create create setTurnPageThreshold_Speed setTurnPageThreshold_Distance setTurnPageAngle setScrollBar "
         "setScrollOffset runUIAnimat setVerticalFillOrder setVerticalFillOrder setLastItemSize resetOffsetPositon "
         "addSpecialCell clearSpecialCell setTableViewOffset setUIAnimatBaseTime setUIAnimatDeltaTime "
         "getUIAnimatBaseTime getUIAnimatDeltaTime stopScrolling reloadData refreshData reloadDataAndResetOffset "
         "clearData"},
        {"CCTableViewProxy", "create hook unhook"},
        {"CCGLProgramProxy",
         "create initWithVertexShaderFilename addAttribute getUniformLocationForName setUniformLocationWith1f"},
    };
    // This is a whole-map equality, so a module with no tolua_method call must not appear here.
    // For example, CCBLayerLoaderProxy is listed because it registers "loader" and "hook".
    EXPECT_EQ(expected, ReadModule().functions);
}

}  // namespace
}  // namespace rztest

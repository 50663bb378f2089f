// The text-field delegate proxy (a typed text reaches the hook, which never refuses
// anything) and the script's shader programs (standard attributes, current before a
// uniform is set, nothing for a shader that fails).
#include <gtest/gtest.h>

#include <cstdio>

#include "ExtendsFixtures.h"
#include "LogCapture.h"
#include "extends/CCGLProgramProxy.h"
#include "extends/LuaProxySupport.h"
#include "extends/CCTextFieldDelegateProxy.h"
#include "gl/ccGLStateCache.h"
#include "labels/CCTextFieldTTF.h"
#include "script/CCLuaStack.h"

using namespace e2d;

namespace {

class ScriptProxyTest : public rztest::LuaSceneTest {
protected:
    // A field in the running scene whose delegate is the proxy.
    CCTextFieldTTF* Field(CCTextFieldDelegateProxy* pProxy) {
        CCTextFieldTTF* pField = CCTextFieldTTF::textFieldWithPlaceHolder("name", "", 12);
        pField->setDelegate(pProxy);
        Run({pField});
        return pField;
    }
};

// The hook records each call's arguments (the field as its class name) and refuses
// everything; the field must go on regardless.
const char kRecorder[] = R"(function(event, field, text, length)
    calls = (calls or "") .. event .. "(" .. tolua.type(field) .. "," .. tostring(text) .. "," .. tostring(length) .. ");"
    return true
end)";

TEST_F(ScriptProxyTest, EveryNotificationReachesTheHookWhichRefusesNothing) {
    CCTextFieldDelegateProxy proxy;
    proxy.hook(Handler(kRecorder));
    CCTextFieldTTF* pField = Field(&proxy);
    ASSERT_TRUE(pField->attachWithIME());
    pField->insertText("a", 1);
    pField->insertText("bc", 2);
    pField->deleteBackward();
    EXPECT_TRUE(pField->detachWithIME());
    EXPECT_EQ("ab", std::string(pField->getString()));
    EXPECT_EQ(
        "onTextFieldAttachWithIME(CCTextFieldTTF,nil,nil);"
        "onTextFieldInsertText(CCTextFieldTTF,a,1);onTextFieldInsertText(CCTextFieldTTF,bc,2);"
        "onTextFieldDeleteBackward(CCTextFieldTTF,c,1);onTextFieldDetachWithIME(CCTextFieldTTF,nil,nil);",
        String("calls"));
    // The framework's own notification answers the hook's result as an integer.
    Exec("calls = nil");
    proxy.unhook();
    proxy.hook(Handler("function(event, field, text) calls = event .. ':' .. text return 7 end"));
    EXPECT_EQ(7, proxy.onTextChanged(pField, "xyz"));
    EXPECT_EQ("onTextChanged:xyz", String("calls"));
    EXPECT_EQ(0, lua_gettop(L));
}

TEST_F(ScriptProxyTest, WithoutAHookTheFieldActsAsWithoutADelegate) {
    CCTextFieldDelegateProxy proxy;
    CCTextFieldTTF* pField = Field(&proxy);
    ASSERT_TRUE(pField->attachWithIME());
    pField->insertText("hi", 2);
    EXPECT_EQ("hi", std::string(pField->getString()));
    EXPECT_EQ(0, proxy.onTextChanged(pField, "hi"));
    // A failing hook counts as a dropped result.
    proxy.hook(Handler("function() error('boom') end"));
    pField->insertText("!", 1);
    EXPECT_EQ("hi!", std::string(pField->getString()));
    EXPECT_EQ(0, proxy.onTextChanged(pField, "x"));
    EXPECT_EQ(0, lua_gettop(L));
}

// A handler that takes the field off the stage (an input panel closing on Return)
// and lets Lua collect its value: the field the proxy was called for lives on until
// the end of the frame, through the rest of the field's own work.
TEST_F(ScriptProxyTest, AFieldRemovedByItsOwnHandlerLivesThroughTheCall) {
    struct Case {
        const char* event;                           // the removing handler's event
        std::function<void(CCTextFieldTTF*)> input;  // what the player does
    } cases[] = {
        {"onTextFieldAttachWithIME", [](CCTextFieldTTF* f) { f->attachWithIME(); }},
        {"onTextFieldInsertText", [](CCTextFieldTTF* f) { f->insertText("a", 1); }},
        {"onTextFieldInsertText", [](CCTextFieldTTF* f) { f->insertText("\n", 1); }},
        {"onTextFieldDeleteBackward", [](CCTextFieldTTF* f) { f->deleteBackward(); }},
        {"onTextFieldDetachWithIME", [](CCTextFieldTTF* f) { f->detachWithIME(); }},
    };
    CCScene* scene = Run({});
    for (const Case& c : cases) {
        CCTextFieldDelegateProxy proxy;
        proxy.hook(Handler(R"(function(event, field)
            if event == removeOn then
              field:removeFromParentAndCleanup(true)
              field = nil
              collectgarbage()
              collectgarbage()
              removed = true
            end
          end)"));
        Exec("removeOn = nil; removed = false");
        CCTextFieldTTF* pField = CCTextFieldTTF::textFieldWithPlaceHolder("name", "", 12);
        pField->setDelegate(&proxy);
        scene->addChild(pField);
        if (std::string(c.event) != "onTextFieldAttachWithIME") {
            ASSERT_TRUE(pField->attachWithIME());
            pField->insertText("xy", 2);
        }
        m_pClock->step();  // only the scene holds the field now
        Exec(std::string("removeOn = '") + c.event + "'");
        c.input(pField);
        lua_getglobal(L, "removed");
        EXPECT_TRUE(lua_toboolean(L, -1)) << c.event;
        lua_pop(L, 1);
        EXPECT_EQ(nullptr, pField->getParent()) << c.event;
        m_pClock->step();  // the field goes with the frame
        Exec("collectgarbage()");
    }
}

TEST_F(ScriptProxyTest, ASecondHookIsLoggedAndTheUnhookReleasesIt) {
    const int nFirst = Handler("function() end");
    const int nSecond = Handler("function() end");
    {
        CCTextFieldDelegateProxy proxy;
        proxy.hook(nFirst);
        rztest::LogCapture log;
        proxy.hook(nSecond);
        bool bLogged = false;
        for (const std::string& strLine : log.Messages())
            bLogged = bLogged || strLine.find("*ASSERT(m_handler == 0) in ") != std::string::npos;
        EXPECT_TRUE(bLogged);
        EXPECT_EQ(nSecond, proxy.getHandler());
    }
    // The destructor released the second hook; the first was left to its owner.
    EXPECT_FALSE(m_pLua->getLuaStack()->pushFunctionByHandler(nSecond));
    ASSERT_TRUE(m_pLua->getLuaStack()->pushFunctionByHandler(nFirst));
    lua_settop(L, 0);
}

TEST_F(ScriptProxyTest, AnEventNameReachesTheHookAsItReadsAtTheEvent) {
    // One buffer written again and again (the same address, other text), a literal, and
    // no name at all; a collection between the events.
    const int nHandler = Handler("function(event) names = (names or '') .. tostring(event) .. ';' end");
    char szName[32];
    const char* aNames[] = {"first", "second", "second", "", "a longer name than those before", nullptr};
    for (const char* pszName : aNames) {
        const char* pszEvent = pszName ? szName : nullptr;
        if (pszName) std::snprintf(szName, sizeof szName, "%s", pszName);
        CCLuaStack* pStack = rzproxy::beginEvent(nHandler, pszEvent);
        ASSERT_NE(nullptr, pStack);
        pStack->executeFunctionByHandler(nHandler, 1);
        Exec("collectgarbage()");
        ASSERT_EQ(pStack, rzproxy::beginEvent(nHandler, "literal"));
        pStack->executeFunctionByHandler(nHandler, 1);
    }
    EXPECT_EQ(
        "first;literal;second;literal;second;literal;;literal;a longer name than those before;literal;nil;literal;",
        String("names"));
    EXPECT_EQ(0, lua_gettop(L));
}

const char kVertex[] = R"(
attribute vec4 a_texCoord;
attribute vec4 a_color;
attribute vec4 a_position;
uniform float u_shade;
varying vec4 v_color;
void main() { v_color = a_color * u_shade + a_texCoord; gl_Position = CC_MVPMatrix * a_position; })";
const char kFragment[] = R"(
varying vec4 v_color;
void main() { gl_FragColor = v_color; })";

TEST_F(ScriptProxyTest, ProgramsBindTheStandardAttributesWhateverTheShaderDeclares) {
    CCGLProgram* pProgram = CCGLProgramProxy::create(kVertex, kFragment);
    ASSERT_NE(nullptr, pProgram);
    const GLuint uProgram = pProgram->getProgram();
    EXPECT_EQ(0, glGetAttribLocation(uProgram, "a_position"));
    EXPECT_EQ(1, glGetAttribLocation(uProgram, "a_color"));
    EXPECT_EQ(2, glGetAttribLocation(uProgram, "a_texCoord"));
    const int nShade = CCGLProgramProxy::getUniformLocationForName(pProgram, "u_shade");
    ASSERT_GE(nShade, 0);
    EXPECT_EQ(-1, CCGLProgramProxy::getUniformLocationForName(pProgram, "u_missing"));
    EXPECT_EQ(-1, CCGLProgramProxy::getUniformLocationForName(nullptr, "u_shade"));

    // Another program current: the setter makes this one current before setting.
    CCGLProgram* pOther = CCGLProgramProxy::create(kVertex, kFragment);
    ASSERT_NE(nullptr, pOther);
    pOther->use();
    CCGLProgramProxy::setUniformLocationWith1f(pProgram, nShade, 0.25f);
    GLint nCurrent = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &nCurrent);
    EXPECT_EQ(uProgram, (GLuint)nCurrent);
    GLfloat fShade = 0;
    glGetUniformfv(uProgram, nShade, &fShade);
    EXPECT_FLOAT_EQ(0.25f, fShade);
    EXPECT_EQ(1u, pProgram->retainCount());  // autoreleased
}

TEST_F(ScriptProxyTest, ShadersThatFailGiveNoProgram) {
    struct Case {
        const char* name;
        const char* vertex;
        const char* fragment;
    } cases[] = {
        {"vertex does not compile", "void main() { nonsense }", kFragment},
        {"fragment does not compile", kVertex, "void main() { gl_FragColor = ; }"},
        {"no vertex source", nullptr, kFragment},
        {"no fragment source", kVertex, nullptr},
        // Compiles, but the varying the fragment reads is never written by the vertex.
        {"does not link", "void main() { gl_Position = vec4(0.0); }",
         "varying vec4 v_missing; void main() { gl_FragColor = v_missing; }"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nullptr, CCGLProgramProxy::create(c.vertex, c.fragment)) << c.name;
    }
    EXPECT_EQ(nullptr, CCGLProgramProxy::initWithVertexShaderFilename("missing.vsh", "missing.fsh"));
    EXPECT_EQ(nullptr, CCGLProgramProxy::initWithVertexShaderFilename(nullptr, nullptr));
}

}  // namespace

// Test helpers for the controls: the layer scene fixture with a script engine
// that also records control events handed to Lua handlers, and a native target
// that records its actions in the same list.
#pragma once

#include <string>

#include "../layers/LayerFixtures.h"
#include "base/CCArray.h"
#include "base/CCString.h"
#include "base/CCValue.h"
#include "gui/CCControl.h"

namespace rztest {

// "lua <handler> <event>" for each control event handed to a Lua handler; the
// arguments are checked for their shape ("", the control, the bit).
class ControlScriptEngine : public RecordingScriptEngine {
public:
    int executeEventWithArgs(int nHandler, e2d::CCArray* args) override {
        std::string line = "lua " + std::to_string(nHandler);
        if (args && args->count() == 3) {
            auto* name = dynamic_cast<e2d::CCString*>(args->objectAtIndex(0));
            auto* control = dynamic_cast<e2d::extension::CCControl*>(args->objectAtIndex(1));
            auto* event = dynamic_cast<e2d::CCInteger*>(args->objectAtIndex(2));
            if (name && name->m_sString.empty() && control && event) {
                line += " " + std::to_string(event->getValue());
            } else {
                line += " bad arguments";
            }
        } else {
            line += " bad arguments";
        }
        events.push_back(line);
        return 0;
    }
};

// Each action appends "<name> <event>" to the list it was given.
class ActionRecorder : public e2d::CCObject {
public:
    explicit ActionRecorder(std::vector<std::string>* log) : m_log(log) {}
    void first(e2d::CCObject*, e2d::extension::CCControlEvent e) { m_log->push_back("a " + std::to_string(e)); }
    void second(e2d::CCObject*, e2d::extension::CCControlEvent e) { m_log->push_back("b " + std::to_string(e)); }

private:
    std::vector<std::string>* m_log;
};

class GuiTest : public SceneGLTest {
protected:
    void SetUp() override {
        SceneGLTest::SetUp();
        if (IsSkipped()) return;
        // The recording engine of the layer fixture, replaced by one that also
        // hears control events.
        m_pControlEngine = new ControlScriptEngine();
        e2d::CCScriptEngineManager::sharedManager()->setScriptEngine(m_pControlEngine);
        m_pEngine = m_pControlEngine;
    }

    // Runs a scene of the node, replacing the one running.
    void Show(e2d::CCNode* node) {
        e2d::CCScene* scene = e2d::CCScene::create();
        scene->addChild(node);
        if (m_pDirector->getRunningScene()) {
            m_pDirector->replaceScene(scene);
        } else {
            m_pDirector->runWithScene(scene);
        }
        m_pClock->step();
    }

    ControlScriptEngine* m_pControlEngine = nullptr;  // owned by the script engine manager
};

}  // namespace rztest

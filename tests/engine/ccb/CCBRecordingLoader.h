// Test helper: a loader whose handlers write down what they were handed, as
// "<handler> <name> <value>" lines, and then pass it to the base handlers.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ccb/CCNodeLoader.h"
#include "nodes/CCNode.h"

namespace rztest {

// A template over the base loader, so recording can be layered on any loader subclass; each
// handler is forwarded to Base after it is recorded.
template <typename Base = e2d::extension::CCNodeLoader>
class RecordingLoaderOf : public Base {
public:
    // One entry per handler call, "<handler> <name> <value>", for example "Position position
    // (10,20)".
    std::vector<std::string> calls;
    // Which node each call was handed, in the same order.
    std::vector<e2d::CCNode*> nodes;
    // The last blocks handed over.
    e2d::extension::BlockData lastBlock{};
    // Both blocks are copied by value and start value-initialised. The two call helpers below
    // therefore need a Block or BlockCCControl property to have been handled first.
    e2d::extension::BlockCCControlData lastControl{};
    // Calls the recorded menu handler on its target through the member pointer, with a null
    // sender.
    void callLastBlock() { (lastBlock.mTarget->*lastBlock.mSELMenuHandler)(nullptr); }
    void callLastControl(unsigned event) { (lastControl.mTarget->*lastControl.mSELCCControlHandler)(nullptr, event); }
    // Makes the nodes when set (else the base loader's node).
    std::function<e2d::CCNode*()> make;

    // Autoreleased, as loaders registered in a library are; the library is what keeps it alive.
    static RecordingLoaderOf* create() {
        RecordingLoaderOf* l = new RecordingLoaderOf();
        l->autorelease();
        return l;
    }

protected:
    using CCNode = e2d::CCNode;
    using Reader = e2d::extension::CCBReader;

    CCNode* createCCNode(CCNode* parent, Reader* reader) override {
        return make ? make() : Base::createCCNode(parent, reader);
    }

    // Formats into a 64-byte buffer; snprintf cuts off any longer output.
    static std::string f(const char* fmt, double a) {
        char buf[64];
        std::snprintf(buf, sizeof buf, fmt, a);
        return buf;
    }
    // %g keeps values short: 100.0 becomes "100" and 0.5 becomes "0.5". Integers, bytes and blend
    // factors pass through double on the way.
    static std::string g(double v) { return f("%g", v); }
    static std::string pair(double a, double b) { return "(" + g(a) + "," + g(b) + ")"; }
    // Only records whether a pointer was handed over, never what it points to.
    static std::string obj(const void* p) { return p ? "set" : "none"; }
    void note(CCNode* node, const char* handler, const char* name, const std::string& value) {
        calls.push_back(std::string(handler) + " " + name + " " + value);
        nodes.push_back(node);
    }

    // The generic overload ignores the value. The two block overloads copy a non-null block, so a
    // test can fire the handler later.
    template <typename T>
    void keep(const T&) {}
    void keep(e2d::extension::BlockData* v) {
        if (v) lastBlock = *v;
    }
    void keep(e2d::extension::BlockCCControlData* v) {
        if (v) lastControl = *v;
    }

// Defines one override per property type. Each records its text, keeps blocks, and forwards to
// Base, so the node still receives the value.
#define RZ_RECORD(TYPE, VALUE_T, TEXT)                                                                   \
    void onHandlePropType##TYPE(CCNode* n, CCNode* p, const char* name, VALUE_T v, Reader* r) override { \
        note(n, #TYPE, name, TEXT);                                                                      \
        keep(v);                                                                                         \
        Base::onHandlePropType##TYPE(n, p, name, v, r);                                                  \
    }
    // Flip values go through pair and print as 1 or 0. The BlockCCControl line appends the control
    // events, or -1 when no block was given.
    RZ_RECORD(Position, e2d::CCPoint, pair(v.x, v.y))
    RZ_RECORD(Point, e2d::CCPoint, pair(v.x, v.y))
    RZ_RECORD(PointLock, e2d::CCPoint, pair(v.x, v.y))
    RZ_RECORD(Size, e2d::CCSize, pair(v.width, v.height))
    RZ_RECORD(ScaleLock, float*, pair(v[0], v[1]))
    RZ_RECORD(Float, float, g(v))
    RZ_RECORD(Degrees, float, g(v))
    RZ_RECORD(FloatScale, float, g(v))
    RZ_RECORD(Integer, int, g(v))
    RZ_RECORD(IntegerLabeled, int, g(v))
    RZ_RECORD(FloatVar, float*, pair(v[0], v[1]))
    RZ_RECORD(FloatXY, float*, pair(v[0], v[1]))
    RZ_RECORD(Bool, bool, v ? "true" : "false")
    RZ_RECORD(SpriteFrame, e2d::CCSpriteFrame*, obj(v))
    RZ_RECORD(Animation, e2d::CCAnimation*, obj(v))
    RZ_RECORD(Texture, e2d::CCTexture2D*, obj(v))
    RZ_RECORD(Byte, unsigned char, g(v))
    RZ_RECORD(Color3, e2d::ccColor3B, "(" + g(v.r) + "," + g(v.g) + "," + g(v.b) + ")")
    RZ_RECORD(Color4FVar, e2d::ccColor4F*,
              "(" + g(v[0].r) + "," + g(v[0].g) + "," + g(v[0].b) + "," + g(v[0].a) + "|" + g(v[1].r) + "," +
                  g(v[1].g) + "," + g(v[1].b) + "," + g(v[1].a) + ")")
    RZ_RECORD(Flip, bool*, pair(v[0], v[1]))
    RZ_RECORD(BlendFunc, e2d::ccBlendFunc, pair(v.src, v.dst))
    RZ_RECORD(FntFile, const char*, v)
    RZ_RECORD(String, const char*, v)
    RZ_RECORD(Text, const char*, v)
    RZ_RECORD(FontTTF, const char*, v)
    RZ_RECORD(Block, e2d::extension::BlockData*, obj(v))
    RZ_RECORD(BlockCCControl, e2d::extension::BlockCCControlData*, obj(v) + " " + g(v ? v->mControlEvents : -1))
    RZ_RECORD(CCBFile, CCNode*, obj(v))
#undef RZ_RECORD
};

using RecordingLoader = RecordingLoaderOf<>;

}  // namespace rztest

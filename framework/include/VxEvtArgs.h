// Event records: the base every event passes as, and the kinds carried between
// the platform, the scripts and the logic tick.
#pragma once
#include "StringT.h"

class VxEvtArgs {
public:
    VxEvtArgs() : EvtType(0) {}  // no event id: 0
    explicit VxEvtArgs(int nEvtType) : EvtType(nEvtType) {}
    virtual ~VxEvtArgs() {}
    virtual int GetEvtType() { return EvtType; }

    int EvtType;
};

// Two numbers and a text: the shape shared by the relay and the reflect records.
class VxParamEvtArgs : public VxEvtArgs {
public:
    VxParamEvtArgs() : nParam1(0), nParam2(0) {}
    explicit VxParamEvtArgs(int nEvtType, int p1 = 0, int p2 = 0, const VxString& str = VxString())
        : VxEvtArgs(nEvtType), nParam1(p1), nParam2(p2), strArg(str) {}

    int nParam1;
    int nParam2;
    VxString strArg;
};

// Queued by the platform side for the scripts.
class VxRelayEvtArgs : public VxParamEvtArgs {
public:
    using VxParamEvtArgs::VxParamEvtArgs;
    VxRelayEvtArgs() {}
};

// Sent by the scripts to the platform.
class VxReflectEvtArgs : public VxParamEvtArgs {
public:
    using VxParamEvtArgs::VxParamEvtArgs;
    VxReflectEvtArgs() {}
};

// A touch sample of the logic tick: position and speed.
class VxOpteEvtArgs : public VxEvtArgs {
public:
    VxOpteEvtArgs() : nReserved(0), x(0), y(0), vx(0.0f), vy(0.0f) {}
    explicit VxOpteEvtArgs(int nEvtType) : VxEvtArgs(nEvtType), nReserved(0), x(0), y(0), vx(0.0f), vy(0.0f) {}

    int nReserved;  // always 0
    int x;
    int y;
    float vx;
    float vy;
};

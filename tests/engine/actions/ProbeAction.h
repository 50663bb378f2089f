// Test actions that record what their container does to them into an event log:
// "<name>:start", "<name>:<t>" for each update (t printed with %g), "<name>:stop".
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"

namespace e2dtest {

inline std::string ProbeValue(float t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", t);
    return buf;
}

template <class Base>
class Probe : public Base {
public:
    void startWithTarget(e2d::CCNode* pTarget) override {
        Base::startWithTarget(pTarget);
        note("start");
    }
    void update(float t) override { note(ProbeValue(t)); }
    void stop() override {
        note("stop");
        Base::stop();
    }
    e2d::CCObject* copyWithZone(e2d::CCZone*) override {
        Probe* p = new Probe();
        p->m_pLog = m_pLog;
        p->m_name = m_name + "'";
        p->m_fDuration = this->m_fDuration;
        return p;
    }

    std::vector<std::string>* m_pLog = nullptr;
    std::string m_name;

protected:
    void note(const std::string& what) { m_pLog->push_back(m_name + ":" + what); }
};

// An interval action of the given duration.
class ProbeAction : public Probe<e2d::CCActionInterval> {
public:
    static ProbeAction* create(std::vector<std::string>* pLog, const char* name, float d) {
        ProbeAction* p = new ProbeAction();
        p->initWithDuration(d);
        p->m_pLog = pLog;
        p->m_name = name;
        p->autorelease();
        return p;
    }
    // Reversed, its name carries a "~".
    e2d::CCActionInterval* reverse() override { return create(m_pLog, (m_name + "~").c_str(), m_fDuration); }
};

class ProbeInstant : public Probe<e2d::CCActionInstant> {
public:
    static ProbeInstant* create(std::vector<std::string>* pLog, const char* name) {
        ProbeInstant* p = new ProbeInstant();
        p->m_pLog = pLog;
        p->m_name = name;
        p->autorelease();
        return p;
    }
    e2d::CCFiniteTimeAction* reverse() override { return create(m_pLog, (m_name + "~").c_str()); }
};

}  // namespace e2dtest

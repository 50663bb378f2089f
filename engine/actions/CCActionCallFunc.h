// Call-back actions: CCCallFunc calls a method of an object or a script function
// when it runs; CCCallFuncN also passes the node it runs on.
#pragma once

#include "actions/CCActionInstant.h"
#include "base/CCTypeInfo.h"

namespace e2d {

typedef void (CCObject::*SEL_CallFunc)();
typedef void (CCObject::*SEL_CallFuncN)(CCNode*);
#define callfunc_selector(_SELECTOR) (::e2d::SEL_CallFunc)(&_SELECTOR)
#define callfuncN_selector(_SELECTOR) (::e2d::SEL_CallFuncN)(&_SELECTOR)

class CCCallFunc : public CCActionInstant {
public:
    CCCallFunc() : m_pSelectorTarget(nullptr), m_nScriptHandler(0), m_pCallFunc(nullptr), m_pCallFuncN(nullptr) {}
    // Gives a script handler back to the script engine, then releases the object.
    ~CCCallFunc() override;

    // Autoreleased; calls the method on the object (retained, may be null).
    static CCCallFunc* create(CCObject* pSelectorTarget, SEL_CallFunc selector);
    // Autoreleased; calls the script function of the handler id (owned from now on).
    static CCCallFunc* create(int nHandler);

    // Retains the new object, releases the old one.
    virtual bool initWithTarget(CCObject* pSelectorTarget);
    // The method, then the script handler.
    virtual void execute();

    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

    CCObject* getTargetCallback() { return m_pSelectorTarget; }
    int getScriptHandler() const { return m_nScriptHandler; }

protected:
    // Takes over a handler id: the action gives it back when destroyed.
    void setScriptHandler(int nHandler) { m_nScriptHandler = nHandler; }
    // Copies the selector target, the selector and (re-allocated) the script handler.
    void copyCallInto(CCCallFunc* pCopy);

    CCObject* m_pSelectorTarget;  // retained, may be null
    int m_nScriptHandler;         // 0 = none
    SEL_CallFunc m_pCallFunc;     // set by the CCCallFunc forms
    SEL_CallFuncN m_pCallFuncN;   // set by the CCCallFuncN forms
};

class CCCallFuncN : public CCCallFunc, public TypeInfo {
public:
    // Autoreleased; the method receives the node the action runs on.
    static CCCallFuncN* create(CCObject* pSelectorTarget, SEL_CallFuncN selector);
    // Autoreleased; the script function receives the node.
    static CCCallFuncN* create(int nHandler);

    using CCCallFunc::initWithTarget;
    virtual bool initWithTarget(CCObject* pSelectorTarget, SEL_CallFuncN selector);

    void execute() override;
    CCObject* copyWithZone(CCZone* pZone) override;
    // The hash of the type name the call-back family reports, the same every call.
    unsigned int getClassTypeInfo() override;
};

}  // namespace e2d

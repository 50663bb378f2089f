// CCComponent: a named behaviour object attached to a node, updated with it.
#pragma once

#include <string>

#include "base/CCObject.h"

namespace e2d {

class CCNode;

class CCComponent : public CCObject {
public:
    CCComponent();
    ~CCComponent() override;

    // Autoreleased; not initialised.
    static CCComponent* create();

    // Nothing here; called every frame while attached.
    void update(float delta) override;
    virtual bool init();
    // Called when attached to a node.
    virtual void onEnter();
    // Called when detached.
    virtual void onExit();
    virtual bool serialize(void* r);
    virtual bool isEnabled() const { return m_bEnabled; }
    virtual void setEnabled(bool b) { m_bEnabled = b; }

    const char* getName() const { return m_strName.c_str(); }
    void setName(const char* pName) { m_strName = pName ? pName : ""; }
    // Not retained; null while detached.
    CCNode* getOwner() const { return m_pOwner; }
    void setOwner(CCNode* pOwner) { m_pOwner = pOwner; }

protected:
    CCNode* m_pOwner;
    std::string m_strName;
    bool m_bEnabled;
};

}  // namespace e2d

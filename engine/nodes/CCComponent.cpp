// CCComponent: the do-nothing defaults of a behaviour object.
#include "nodes/CCComponent.h"

namespace e2d {

CCComponent::CCComponent() : m_pOwner(nullptr), m_bEnabled(true) {}

CCComponent::~CCComponent() = default;

CCComponent* CCComponent::create() {
    CCComponent* pRet = new CCComponent();
    pRet->autorelease();
    return pRet;
}

void CCComponent::update(float) {}

bool CCComponent::init() { return true; }

void CCComponent::onEnter() {}

void CCComponent::onExit() {}

bool CCComponent::serialize(void*) { return true; }

}  // namespace e2d

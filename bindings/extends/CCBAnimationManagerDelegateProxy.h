// CCBAnimationManagerDelegateProxy: an animation manager's delegate that tells the
// script's hook when a timeline sequence has completed. A plain object, owned by
// whoever made it.
#pragma once

#include "ccb/CCBAnimationManager.h"

class CCBAnimationManagerDelegateProxy : public e2d::extension::CCBAnimationManagerDelegate {
public:
    CCBAnimationManagerDelegateProxy() : m_handler(0) {}
    // Releases the hook.
    ~CCBAnimationManagerDelegateProxy() override;
    CCBAnimationManagerDelegateProxy(const CCBAnimationManagerDelegateProxy&) = delete;
    CCBAnimationManagerDelegateProxy& operator=(const CCBAnimationManagerDelegateProxy&) = delete;

    // The handler id becomes the hook; one already set is logged and overwritten, not
    // released.
    void hook(int handler);
    // Releases the hook through the script engine.
    void unhook();
    int getHandler() const { return m_handler; }

    // ("completedAnimationSequenceNamed", name) to the hook.
    void completedAnimationSequenceNamed(const char* name) override;

private:
    int m_handler;
};

// The instant actions: visibility, flips and placing.
#include "actions/CCActionInstant.h"

#include "actions/ccActionCopy.h"
#include "nodes/CCNode.h"
#include "platform/CCCommon.h"
#include "sprites/CCSprite.h"

namespace e2d {

namespace {

// Allocates with new and hands the object to autorelease before returning, so a caller that keeps
// it must retain it. Each create in this file goes through here and runs its init afterwards.
template <class T>
T* createInstant() {
    T* pRet = new T();
    pRet->autorelease();
    return pRet;
}

// The target as a sprite, or null (reported) when it is another kind of node.
CCSprite* targetSprite(CCNode* pTarget, const char* pszAction) {
    // A null target gives null without a log. Only a node that is not a sprite is reported, once
    // for each update that reaches it.
    if (!pTarget) return nullptr;
    CCSprite* pSprite = dynamic_cast<CCSprite*>(pTarget);
    if (!pSprite) CCLog("%s: the target is not a sprite", pszAction);
    return pSprite;
}

}  // namespace

// ===== CCActionInstant =====

bool CCActionInstant::isDone() { return true; }

// The effect is all or nothing, so dt is ignored and update always gets the full progress 1.
void CCActionInstant::step(float) { update(1); }

void CCActionInstant::update(float) {}

// Subclasses without their own reverse, such as CCToggleVisibility and CCPlace, inherit this one,
// so their reverse repeats the same effect: a second toggle restores the visibility, and a second
// place puts the node at the same point.
CCFiniteTimeAction* CCActionInstant::reverse() { return ccAutoreleasedCopy(this); }

// CCActionInstant adds no fields, so the copy only needs its CCFiniteTimeAction fields filled in
// through the same zone.
CCObject* CCActionInstant::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCActionInstant> copy(pZone);
    CCFiniteTimeAction::copyWithZone(copy.zone());
    return copy.get();
}

// ===== CCShow, CCHide, CCToggleVisibility =====

CCShow* CCShow::create() { return createInstant<CCShow>(); }

void CCShow::update(float) {
    if (m_pTarget) m_pTarget->setVisible(true);
}

// Gives a fresh CCHide, not a return to the visibility the node had before.
CCFiniteTimeAction* CCShow::reverse() { return CCHide::create(); }

CCObject* CCShow::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCShow> copy(pZone);
    CCActionInstant::copyWithZone(copy.zone());
    return copy.get();
}

CCHide* CCHide::create() { return createInstant<CCHide>(); }

void CCHide::update(float) {
    if (m_pTarget) m_pTarget->setVisible(false);
}

CCFiniteTimeAction* CCHide::reverse() { return CCShow::create(); }

CCObject* CCHide::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCHide> copy(pZone);
    CCActionInstant::copyWithZone(copy.zone());
    return copy.get();
}

CCToggleVisibility* CCToggleVisibility::create() { return createInstant<CCToggleVisibility>(); }

void CCToggleVisibility::update(float) {
    // Reads the visibility at the moment it runs, so the result depends on the node's state then,
    // not on its state at creation.
    if (m_pTarget) m_pTarget->setVisible(!m_pTarget->isVisible());
}

CCObject* CCToggleVisibility::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCToggleVisibility> copy(pZone);
    CCActionInstant::copyWithZone(copy.zone());
    return copy.get();
}

// ===== CCFlipX, CCFlipY =====

CCFlipX* CCFlipX::create(bool x) {
    // initWithFlipX always returns true, so its result needs no check.
    CCFlipX* pRet = createInstant<CCFlipX>();
    pRet->initWithFlipX(x);
    return pRet;
}

bool CCFlipX::initWithFlipX(bool x) {
    m_bFlipX = x;
    return true;
}

void CCFlipX::update(float) {
    if (CCSprite* pSprite = targetSprite(m_pTarget, "CCFlipX")) pSprite->setFlipX(m_bFlipX);
}

// Sets the opposite value rather than restoring the earlier one: the reverse of CCFlipX(true) sets
// flipX to false.
CCFiniteTimeAction* CCFlipX::reverse() { return create(!m_bFlipX); }

CCObject* CCFlipX::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCFlipX> copy(pZone);
    CCActionInstant::copyWithZone(copy.zone());
    // The base copies know nothing of m_bFlipX, so the flag is carried over after them.
    copy->initWithFlipX(m_bFlipX);
    return copy.get();
}

CCFlipY* CCFlipY::create(bool y) {
    CCFlipY* pRet = createInstant<CCFlipY>();
    pRet->initWithFlipY(y);
    return pRet;
}

bool CCFlipY::initWithFlipY(bool y) {
    m_bFlipY = y;
    return true;
}

void CCFlipY::update(float) {
    if (CCSprite* pSprite = targetSprite(m_pTarget, "CCFlipY")) pSprite->setFlipY(m_bFlipY);
}

CCFiniteTimeAction* CCFlipY::reverse() { return create(!m_bFlipY); }

CCObject* CCFlipY::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCFlipY> copy(pZone);
    CCActionInstant::copyWithZone(copy.zone());
    copy->initWithFlipY(m_bFlipY);
    return copy.get();
}

// ===== CCPlace =====

CCPlace* CCPlace::create(const CCPoint& pos) {
    CCPlace* pRet = createInstant<CCPlace>();
    pRet->initWithPosition(pos);
    return pRet;
}

bool CCPlace::initWithPosition(const CCPoint& pos) {
    m_tPosition = pos;
    return true;
}

void CCPlace::update(float) {
    // Sets an absolute position; a null target is skipped without a log.
    if (m_pTarget) m_pTarget->setPosition(m_tPosition);
}

CCObject* CCPlace::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCPlace> copy(pZone);
    CCActionInstant::copyWithZone(copy.zone());
    copy->initWithPosition(m_tPosition);
    return copy.get();
}

}  // namespace e2d

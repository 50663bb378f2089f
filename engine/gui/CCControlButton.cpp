// CCControlButton: the per-state titles, colours and backgrounds, the layout of
// label over background, the press zoom and the button's touch rules.
#include "gui/CCControlButton.h"

#include <cmath>

#include "actions/CCActionTransform.h"
#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "gui/CCControlUtils.h"
#include "input/CCTouch.h"
#include "labels/CCLabelBMFont.h"
#include "labels/CCLabelTTF.h"
#include "sprites/CCProtocols.h"
#include "sprites/ccCreate.h"

namespace e2d {
namespace extension {

namespace {

// How far a finger may move in a scroll container before the press counts as outside.
const float kMoveSlack = 7.0f;

// Scroll containers are recognised only by tag, either kPagingTableViewTag or
// kExtendedScrollViewTag.
bool IsScrollContainer(CCNode* node) {
    return node->getTag() == kPagingTableViewTag || node->getTag() == kExtendedScrollViewTag;
}

}  // namespace

// m_bParentInited starts false so that needsLayout does nothing during CCControl::init, whose
// setters reach it before the dispatch tables exist.
CCControlButton::CCControlButton()
    : m_currentTitle(nullptr),
      m_currentTitleColor(ccWHITE),
      m_doesAdjustBackgroundImage(false),
      m_titleLabel(nullptr),
      m_backgroundSprite(nullptr),
      m_zoomOnTouchDown(false),
      m_isPushed(false),
      m_bParentInited(false),
      m_movedFar(false),
      m_titleDispatchTable(nullptr),
      m_titleColorDispatchTable(nullptr),
      m_titleLabelDispatchTable(nullptr),
      m_backgroundSpriteDispatchTable(nullptr),
      m_marginV(CCControlButtonMarginTB),
      m_marginH(CCControlButtonMarginLR) {}

// Releases the current title, label and background and all four per-state tables; the tables hold
// the per-state labels and sprites.
CCControlButton::~CCControlButton() {
    CC_SAFE_RELEASE(m_currentTitle);
    CC_SAFE_RELEASE(m_titleLabel);
    CC_SAFE_RELEASE(m_backgroundSpriteDispatchTable);
    CC_SAFE_RELEASE(m_titleLabelDispatchTable);
    CC_SAFE_RELEASE(m_titleDispatchTable);
    CC_SAFE_RELEASE(m_titleColorDispatchTable);
    CC_SAFE_RELEASE(m_backgroundSprite);
}

// ===== creation =====

CCControlButton* CCControlButton::create() {
    // Each create overload runs its matching init through ccCreateWith.
    return ccCreateWith<CCControlButton>([](CCControlButton* b) { return b->init(); });
}

CCControlButton* CCControlButton::create(CCNode* label, CCScale9Sprite* backgroundSprite) {
    return ccCreateWith<CCControlButton>(
        [&](CCControlButton* b) { return b->initWithLabelAndBackgroundSprite(label, backgroundSprite); });
}

CCControlButton* CCControlButton::create(const std::string& title, const char* fontName, float fontSize) {
    return ccCreateWith<CCControlButton>(
        [&](CCControlButton* b) { return b->initWithTitleAndFontNameAndFontSize(title, fontName, fontSize); });
}

CCControlButton* CCControlButton::create(CCScale9Sprite* sprite) {
    return ccCreateWith<CCControlButton>([&](CCControlButton* b) { return b->initWithBackgroundSprite(sprite); });
}

// Defaults to an empty Helvetica 12 label over an empty CCScale9Sprite.
bool CCControlButton::init() {
    return initWithLabelAndBackgroundSprite(CCLabelTTF::create("", "Helvetica", 12), CCScale9Sprite::create());
}

// A null label or sprite fails before CCControl::init runs. After it, m_bParentInited is set and
// four fresh tables replace any earlier ones. The label and sprite become both the current ones
// and the normal-state entries. The label's own text and colour become the normal title and title
// colour; an empty string and white stand in when it is not a label or has no text. Touches are
// switched on here, unlike in CCControl::init.
bool CCControlButton::initWithLabelAndBackgroundSprite(CCNode* label, CCScale9Sprite* backgroundSprite) {
    if (!label || !backgroundSprite) return false;
    if (!CCControl::init()) return false;
    m_bParentInited = true;
    replaceTable(m_titleDispatchTable, CCDictionary::create());
    replaceTable(m_titleColorDispatchTable, CCDictionary::create());
    replaceTable(m_titleLabelDispatchTable, CCDictionary::create());
    replaceTable(m_backgroundSpriteDispatchTable, CCDictionary::create());

    setTouchEnabled(true);
    m_isPushed = false;
    m_zoomOnTouchDown = true;
    setCurrentTitle(nullptr);
    setAdjustBackgroundImage(true);
    m_preferredSize = CCSizeZero;

    ignoreAnchorPointForPosition(false);
    setAnchorPoint(CCPoint(0.5f, 0.5f));

    setTitleLabel(label);
    setBackgroundSprite(backgroundSprite);
    setColor(ccWHITE);
    setOpacity(255);
    setOpacityModifyRGB(true);

    CCLabelProtocol* text = dynamic_cast<CCLabelProtocol*>(label);
    CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(label);
    const char* string = text && text->getString() ? text->getString() : "";
    setTitleForState(CCString::create(string), CCControlStateNormal);
    setTitleColorForState(rgba ? rgba->getColor() : ccWHITE, CCControlStateNormal);
    setTitleLabelForState(label, CCControlStateNormal);
    setBackgroundSpriteForState(backgroundSprite, CCControlStateNormal);

    setLabelAnchorPoint(CCPoint(0.5f, 0.5f));
    needsLayout();
    return true;
}

bool CCControlButton::initWithTitleAndFontNameAndFontSize(const std::string& title, const char* fontName,
                                                          float fontSize) {
    // A null font name fails; otherwise the button gets a TTF label with the title over an empty
    // background.
    if (!fontName) return false;
    return initWithLabelAndBackgroundSprite(CCLabelTTF::create(title.c_str(), fontName, fontSize),
                                            CCScale9Sprite::create());
}

bool CCControlButton::initWithBackgroundSprite(CCScale9Sprite* sprite) {
    // An empty Arial 30 label over the given sprite; a null sprite makes init fail.
    return initWithLabelAndBackgroundSprite(CCLabelTTF::create("", "Arial", 30), sprite);
}

// ===== what is shown now =====

void CCControlButton::setCurrentTitle(CCString* title) {
    // Passing the current object returns early. Otherwise the new one is retained before the old
    // one is released, and null is allowed.
    if (title == m_currentTitle) return;
    CC_SAFE_RETAIN(title);
    CC_SAFE_RELEASE(m_currentTitle);
    m_currentTitle = title;
}

void CCControlButton::setTitleLabel(CCNode* label) {
    if (label == m_titleLabel) return;
    CC_SAFE_RETAIN(label);
    CC_SAFE_RELEASE(m_titleLabel);
    m_titleLabel = label;
}

void CCControlButton::setBackgroundSprite(CCScale9Sprite* sprite) {
    if (sprite == m_backgroundSprite) return;
    CC_SAFE_RETAIN(sprite);
    CC_SAFE_RELEASE(m_backgroundSprite);
    m_backgroundSprite = sprite;
}

// Applies the same rule to the four table slots; the slot is taken by reference so one helper
// serves them all.
void CCControlButton::replaceTable(CCDictionary*& slot, CCDictionary* table) {
    if (table == slot) return;
    CC_SAFE_RETAIN(table);
    CC_SAFE_RELEASE(slot);
    slot = table;
}

void CCControlButton::setTitleDispatchTable(CCDictionary* table) { replaceTable(m_titleDispatchTable, table); }
void CCControlButton::setTitleColorDispatchTable(CCDictionary* table) {
    replaceTable(m_titleColorDispatchTable, table);
}
void CCControlButton::setTitleLabelDispatchTable(CCDictionary* table) {
    replaceTable(m_titleLabelDispatchTable, table);
}
void CCControlButton::setBackgroundSpriteDispatchTable(CCDictionary* table) {
    replaceTable(m_backgroundSpriteDispatchTable, table);
}

// A 0 by 0 size turns background adjusting back on and leaves the sprites' own preferred sizes
// alone. Any other size turns adjusting off and is pushed to the background of every state, not
// only the shown one.
void CCControlButton::setPreferredSize(CCSize size) {
    if (size.width == 0 && size.height == 0) {
        m_doesAdjustBackgroundImage = true;
    } else {
        m_doesAdjustBackgroundImage = false;
        CCDictElement* element = nullptr;
        CCDICT_FOREACH(m_backgroundSpriteDispatchTable, element) {
            static_cast<CCScale9Sprite*>(element->getObject())->setPreferredSize(size);
        }
    }
    m_preferredSize = size;
    needsLayout();
}

void CCControlButton::setLabelAnchorPoint(CCPoint point) {
    m_labelAnchorPoint = point;
    if (m_titleLabel) m_titleLabel->setAnchorPoint(point);
}

// The horizontal margin comes first. Each margin is added on both sides, so in needsLayout a 40 by
// 20 label with margins 24 and 12 gives an 88 by 44 background.
void CCControlButton::setMargins(int marginH, int marginV) {
    m_marginV = marginV;
    m_marginH = marginH;
    needsLayout();
}

void CCControlButton::setAdjustBackgroundImage(bool adjustBackgroundImage) {
    m_doesAdjustBackgroundImage = adjustBackgroundImage;
    needsLayout();
}

// ===== per state =====

CCString* CCControlButton::getTitleForState(CCControlState state) {
    // With no table an empty string is returned. A state with no title of its own falls back to
    // the normal state's title, which may be null.
    if (!m_titleDispatchTable) return CCString::create("");
    CCString* title = static_cast<CCString*>(m_titleDispatchTable->objectForKey(static_cast<int>(state)));
    if (title) return title;
    return static_cast<CCString*>(m_titleDispatchTable->objectForKey(static_cast<int>(CCControlStateNormal)));
}

void CCControlButton::setTitleForState(CCString* title, CCControlState state) {
    if (!m_titleDispatchTable) return;
    // The old entry is removed first, so a null title clears the state and later lookups fall back
    // to normal. The layout is redone only when the state is the current one.
    m_titleDispatchTable->removeObjectForKey(static_cast<int>(state));
    if (title) m_titleDispatchTable->setObject(title, static_cast<int>(state));
    if (getState() == state) needsLayout();
}

const ccColor3B CCControlButton::getTitleColorForState(CCControlState state) {
    if (!m_titleColorDispatchTable) return ccWHITE;
    CCObject* colour = m_titleColorDispatchTable->objectForKey(static_cast<int>(state));
    // Falls back to the normal state's colour, then to white.
    if (!colour) colour = m_titleColorDispatchTable->objectForKey(static_cast<int>(CCControlStateNormal));
    return colour ? static_cast<CCColor3bObject*>(colour)->value : ccWHITE;
}

void CCControlButton::setTitleColorForState(ccColor3B color, CCControlState state) {
    if (!m_titleColorDispatchTable) return;
    // Colours are wrapped in an autoreleased CCColor3bObject because the table holds objects.
    // Setting always replaces the state's entry.
    CCColor3bObject* colour = new CCColor3bObject(color);
    colour->autorelease();
    m_titleColorDispatchTable->removeObjectForKey(static_cast<int>(state));
    m_titleColorDispatchTable->setObject(colour, static_cast<int>(state));
    if (getState() == state) needsLayout();
}

CCNode* CCControlButton::getTitleLabelForState(CCControlState state) {
    if (!m_titleLabelDispatchTable) return nullptr;
    CCNode* label = static_cast<CCNode*>(m_titleLabelDispatchTable->objectForKey(static_cast<int>(state)));
    if (label) return label;
    return static_cast<CCNode*>(m_titleLabelDispatchTable->objectForKey(static_cast<int>(CCControlStateNormal)));
}

void CCControlButton::setTitleLabelForState(CCNode* label, CCControlState state) {
    if (!m_titleLabelDispatchTable) return;
    const int key = static_cast<int>(state);
    // A different previous label is removed from the children with cleanup and from the table.
    // Passing the same label returns at once and keeps it as a child.
    if (CCNode* previous = static_cast<CCNode*>(m_titleLabelDispatchTable->objectForKey(key))) {
        if (previous == label) return;
        removeChild(previous, true);
        m_titleLabelDispatchTable->removeObjectForKey(key);
    }
    if (label) {
        m_titleLabelDispatchTable->setObject(label, key);
        // New labels start hidden, with a centred anchor, at z-order 1 so they draw over the
        // backgrounds. needsLayout shows only the current state's label.
        label->setVisible(false);
        label->setAnchorPoint(CCPoint(0.5f, 0.5f));
        addChild(label, 1);
    }
    if (getState() == state) needsLayout();
}

void CCControlButton::setTitleTTFForState(const char* fntFile, CCControlState state) {
    if (!fntFile) return;
    CCString* title = getTitleForState(state);
    // The label is built from the state's title, or the normal title, at size 12, and replaces the
    // state's label.
    setTitleLabelForState(CCLabelTTF::create(title ? title->getCString() : "", fntFile, 12), state);
}

const char* CCControlButton::getTitleTTFForState(CCControlState state) {
    CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(getTitleLabelForState(state));
    // An empty string when the state's label is not a CCLabelTTF.
    return label ? label->getFontName() : "";
}

void CCControlButton::setTitleTTFSizeForState(float size, CCControlState state) {
    if (CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(getTitleLabelForState(state))) label->setFontSize(size);
}

float CCControlButton::getTitleTTFSizeForState(CCControlState state) {
    CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(getTitleLabelForState(state));
    // 0 when the state's label is not a CCLabelTTF.
    return label ? label->getFontSize() : 0;
}

void CCControlButton::setTitleBMFontForState(const char* fntFile, CCControlState state) {
    if (!fntFile) return;
    CCString* title = getTitleForState(state);
    setTitleLabelForState(CCLabelBMFont::create(title ? title->getCString() : "", fntFile), state);
}

const char* CCControlButton::getTitleBMFontForState(CCControlState state) {
    CCLabelBMFont* label = dynamic_cast<CCLabelBMFont*>(getTitleLabelForState(state));
    return label ? label->getFntFile() : "";
}

CCScale9Sprite* CCControlButton::getBackgroundSpriteForState(CCControlState state) {
    if (!m_backgroundSpriteDispatchTable) return nullptr;
    CCScale9Sprite* sprite =
        static_cast<CCScale9Sprite*>(m_backgroundSpriteDispatchTable->objectForKey(static_cast<int>(state)));
    if (sprite) return sprite;
    return static_cast<CCScale9Sprite*>(
        m_backgroundSpriteDispatchTable->objectForKey(static_cast<int>(CCControlStateNormal)));
}

void CCControlButton::setBackgroundSpriteForState(CCScale9Sprite* sprite, CCControlState state) {
    if (!m_backgroundSpriteDispatchTable) return;
    const int key = static_cast<int>(state);
    // Follows the same replacement rule as the title labels. The sprite is added without a
    // z-order, while labels use 1.
    if (CCNode* previous = static_cast<CCNode*>(m_backgroundSpriteDispatchTable->objectForKey(key))) {
        if (previous == sprite) return;
        removeChild(previous, true);
        m_backgroundSpriteDispatchTable->removeObjectForKey(key);
    }
    if (sprite) {
        m_backgroundSpriteDispatchTable->setObject(sprite, key);
        sprite->setVisible(false);
        sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
        addChild(sprite);
        // When a preferred size is set, the sprite first gets a size one larger. The second call
        // then always differs from what the sprite holds when the real size is applied.
        if (m_preferredSize.width != 0 || m_preferredSize.height != 0) {
            sprite->setPreferredSize(CCSize(m_preferredSize.width + 1, m_preferredSize.height + 1));
            sprite->setPreferredSize(m_preferredSize);
        }
    }
    if (getState() == state) needsLayout();
}

void CCControlButton::setBackgroundSpriteFrameForState(CCSpriteFrame* spriteFrame, CCControlState state) {
    CCScale9Sprite* sprite = CCScale9Sprite::createWithSpriteFrame(spriteFrame);
    // A frame that yields no sprite leaves the state unchanged.
    if (sprite) setBackgroundSpriteForState(sprite, state);
}

// ===== colour, opacity, state =====

void CCControlButton::setOpacity(unsigned char opacity) {
    // Opacity here, and colour below, are passed to the background of every state, not only the
    // shown one, so a state change keeps them.
    CCControl::setOpacity(opacity);
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_backgroundSpriteDispatchTable, element) {
        static_cast<CCScale9Sprite*>(element->getObject())->setOpacity(opacity);
    }
}

void CCControlButton::setColor(const ccColor3B& color) {
    CCControl::setColor(color);
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_backgroundSpriteDispatchTable, element) {
        static_cast<CCScale9Sprite*>(element->getObject())->setColor(color);
    }
}

void CCControlButton::setEnabled(bool enabled) {
    CCControl::setEnabled(enabled);
    needsLayout();
}

void CCControlButton::setSelected(bool enabled) {
    CCControl::setSelected(enabled);
    needsLayout();
}

void CCControlButton::setHighlighted(bool enabled) {
    // Its zoom action may be the last holder of the button: stopping it must not free it.
    CCObjectHold hold(this);
    // The state is set before CCControl::setHighlighted because that call lays out the button, and
    // needsLayout picks its entries by m_eState. Unhighlighting returns to normal even when the
    // button is disabled.
    m_eState = enabled ? CCControlStateHighlighted : CCControlStateNormal;
    CCControl::setHighlighted(enabled);
    // Any running zoom is stopped so two scale actions never compete; the new one starts from the
    // current scale.
    if (CCAction* action = getActionByTag(kCCControlButtonZoomActionTag)) stopAction(action);
    needsLayout();
    if (m_zoomOnTouchDown) {
        // Zooms to 1.1 only when the button is highlighted, enabled and not selected. Every other
        // case eases back to 1.0 over 0.05 seconds.
        const float scale = isHighlighted() && isEnabled() && !isSelected() ? 1.1f : 1.0f;
        CCAction* zoom = CCScaleTo::create(0.05f, scale);
        zoom->setTag(kCCControlButtonZoomActionTag);
        runAction(zoom);
    }
}

void CCControlButton::needsLayout() {
    // Skipped until initWithLabelAndBackgroundSprite has run CCControl::init.
    if (!m_bParentInited) return;
    // The old label and background are hidden first, because the state may switch to other nodes.
    // Only the ones chosen below are shown again at the end.
    if (m_titleLabel) m_titleLabel->setVisible(false);
    if (m_backgroundSprite) m_backgroundSprite->setVisible(false);
    setLabelAnchorPoint(m_labelAnchorPoint);

    setCurrentTitle(getTitleForState(m_eState));
    m_currentTitleColor = getTitleColorForState(m_eState);
    setTitleLabel(getTitleLabelForState(m_eState));

    // A first centring on the old content size, so the bounding boxes read below are measured from
    // a consistent place.
    const CCPoint centre(getContentSize().width / 2, getContentSize().height / 2);
    if (m_titleLabel) {
        if (CCLabelProtocol* text = dynamic_cast<CCLabelProtocol*>(m_titleLabel)) {
            if (m_currentTitle) text->setString(m_currentTitle->getCString());
        }
        if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(m_titleLabel)) rgba->setColor(m_currentTitleColor);
        m_titleLabel->setPosition(centre);
    }
    setBackgroundSprite(getBackgroundSpriteForState(m_eState));
    if (m_backgroundSprite) m_backgroundSprite->setPosition(centre);

    const CCSize titleLabelSize = m_titleLabel ? m_titleLabel->boundingBox().size : CCSizeZero;
    if (m_backgroundSprite) {
        // With adjusting on, the background is sized to the label plus both margins. Otherwise the
        // sprite's preferred size is used, and any side at or below 0 is taken from the label: a
        // preferred 0 by 50 with a 40 by 20 label gives 40 by 50.
        if (m_doesAdjustBackgroundImage) {
            m_backgroundSprite->setContentSize(
                CCSize(titleLabelSize.width + m_marginH * 2, titleLabelSize.height + m_marginV * 2));
        } else {
            CCSize preferred = m_backgroundSprite->getPreferredSize();
            if (preferred.width <= 0) preferred.width = titleLabelSize.width;
            if (preferred.height <= 0) preferred.height = titleLabelSize.height;
            m_backgroundSprite->setContentSize(preferred);
        }
    }

    const CCRect rectTitle = m_titleLabel ? m_titleLabel->boundingBox() : CCRectZero;
    const CCRect rectBackground = m_backgroundSprite ? m_backgroundSprite->boundingBox() : CCRectZero;
    // The button's content size is the union of the title and background boxes, so a label wider
    // than a fixed background widens the button.
    const CCRect maxRect = CCControlSupport::rectUnion(rectTitle, rectBackground);
    setContentSize(CCSize(maxRect.size.width, maxRect.size.height));

    // Both nodes are centred again on the new content size, then made visible.
    const CCPoint newCentre(getContentSize().width / 2, getContentSize().height / 2);
    if (m_titleLabel) {
        m_titleLabel->setPosition(newCentre);
        m_titleLabel->setVisible(true);
    }
    if (m_backgroundSprite) {
        m_backgroundSprite->setPosition(newCentre);
        m_backgroundSprite->setVisible(true);
    }
}

// ===== touches =====

CCNode* CCControlButton::scrollContainer() {
    // Returns the nearest ancestor tagged as a scroll container, or null.
    for (CCNode* node = getParent(); node; node = node->getParent()) {
        if (IsScrollContainer(node)) return node;
    }
    return nullptr;
}

bool CCControlButton::ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) {
    // A touch is refused when it is outside the button, when the button is disabled or hidden, or
    // when any ancestor is hidden.
    if (!pTouch || !isTouchInside(pTouch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    // Each enclosing scroll container must contain the touch too, so a button scrolled out of a
    // container's bounds does not react.
    for (CCNode* node = getParent(); node; node = node->getParent()) {
        if (!IsScrollContainer(node)) continue;
        CCPoint location = pTouch->getLocation();
        if (node->getParent()) location = node->getParent()->convertToNodeSpace(location);
        if (!node->boundingBox().containsPoint(location)) return false;
    }
    // The start is kept in view coordinates for the slack test in ccTouchMoved. TouchDown is sent
    // only after the button is highlighted.
    m_touchStart = pTouch->getLocationInView();
    m_movedFar = false;
    m_isPushed = true;
    setHighlighted(true);
    sendActionsForControlEvents(CCControlEventTouchDown);
    return true;
}

void CCControlButton::ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) {
    // When the press is not active, or the button is selected or disabled, the method only drops
    // the highlight and sends nothing.
    if (!pTouch || !isEnabled() || !isPushed() || isSelected() || !hasVisibleParents()) {
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    const CCPoint now = pTouch->getLocationInView();
    bool inside;
    if (!scrollContainer()) {
        inside = isTouchInside(pTouch);
    } else {
        // Inside a scroll container the touch position is ignored. Moving more than kMoveSlack on
        // either axis, as from (100, 200) to (105, 209) where y moved 9, marks the press as moved
        // far for the rest of the touch, even if the finger comes back.
        if (std::fabs(now.x - m_touchStart.x) > kMoveSlack || std::fabs(now.y - m_touchStart.y) > kMoveSlack) {
            m_movedFar = true;
        }
        inside = !m_movedFar;
    }
    // Four cases: entering sends DragEnter and highlights; staying inside sends DragInside;
    // leaving while highlighted sends DragExit and unhighlights; staying outside sends
    // DragOutside.
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActionsForControlEvents(CCControlEventTouchDragEnter);
    } else if (inside) {
        sendActionsForControlEvents(CCControlEventTouchDragInside);
    } else if (isHighlighted()) {
        setHighlighted(false);
        sendActionsForControlEvents(CCControlEventTouchDragExit);
    } else {
        sendActionsForControlEvents(CCControlEventTouchDragOutside);
    }
}

void CCControlButton::ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) {
    m_isPushed = false;
    // The flag is read before it is cleared, and the highlight is dropped before any event, so
    // handlers see the button at rest.
    const bool movedFar = m_movedFar;
    m_movedFar = false;
    setHighlighted(false);
    // With a hidden ancestor nothing is sent at all.
    if (!hasVisibleParents()) return;
    // TouchUpInside needs the touch inside and, in a scroll container, no move beyond the slack;
    // every other case sends TouchUpOutside.
    if (!movedFar && pTouch && isTouchInside(pTouch)) {
        sendActionsForControlEvents(CCControlEventTouchUpInside);
    } else {
        sendActionsForControlEvents(CCControlEventTouchUpOutside);
    }
}

void CCControlButton::ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) {
    m_isPushed = false;
    m_movedFar = false;
    setHighlighted(false);
    // Cancel always sends TouchCancel, with no visibility check.
    sendActionsForControlEvents(CCControlEventTouchCancel);
}

}  // namespace extension
}  // namespace e2d

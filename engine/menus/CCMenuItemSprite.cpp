// The sprite item with its normal, selected and disabled images, and the image
// item that makes those sprites from files or sprite frames.
#include "menus/CCMenuItem.h"
#include "platform/CCCommon.h"
#include "sprites/CCSprite.h"
#include "sprites/ccCreate.h"

namespace e2d {

// ===== sprite item =====

CCMenuItemSprite::CCMenuItemSprite() : m_pNormalImage(nullptr), m_pSelectedImage(nullptr), m_pDisabledImage(nullptr) {}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite) {
    return create(normalSprite, selectedSprite, disabledSprite, nullptr, nullptr);
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normalSprite, CCNode* selectedSprite, CCObject* target,
                                           SEL_MenuHandler selector) {
    return create(normalSprite, selectedSprite, nullptr, target, selector);
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite,
                                           CCObject* target, SEL_MenuHandler selector) {
    return ccCreateWith<CCMenuItemSprite>([&](CCMenuItemSprite* p) {
        return p->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, target, selector);
    });
}

// Each image goes through its setter, so it becomes a tagged child with anchor zero. The size is
// copied again at the end.
bool CCMenuItemSprite::initWithNormalSprite(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite,
                                            CCObject* target, SEL_MenuHandler selector) {
    CCMenuItem::initWithTarget(target, selector);
    setNormalImage(normalSprite);
    setSelectedImage(selectedSprite);
    setDisabledImage(disabledSprite);
    if (m_pNormalImage) setContentSize(m_pNormalImage->getContentSize());
    // Cascading passes the item's colour and opacity down to every image child.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void CCMenuItemSprite::replaceImage(CCNode*& pSlot, CCNode* pImage, int tag) {
    if (pImage != nullptr) {
        // An image the item cannot hold as its child (one with a parent, the
        // image of another role among them, or one above the item) is not kept.
        const bool bInRole = pImage == m_pNormalImage || pImage == m_pSelectedImage || pImage == m_pDisabledImage;
        if (!bInRole) addChild(pImage, 0, tag);
        // addChild may refuse the image. The parent check afterwards is how the refusal shows, and
        // the role then keeps its old image.
        if (bInRole || pImage->getParent() != this) {
            CCLog("CCMenuItemSprite: the image %s; the role keeps its image",
                  bInRole ? "has another role" : "could not be added");
            return;
        }
        pImage->setAnchorPoint(CCPointZero);
    }
    // The role's old image is removed, with cleanup, only after the new one is in place. A null
    // image empties the role.
    if (pSlot != nullptr) removeChild(pSlot, true);
    pSlot = pImage;
    // Visibility is recomputed so the new image shows or hides according to the current enabled
    // state.
    updateImagesVisibility();
}

void CCMenuItemSprite::setNormalImage(CCNode* pImage) {
    // Passing the current normal image again does nothing.
    if (pImage == m_pNormalImage) return;
    replaceImage(m_pNormalImage, pImage, kNormalTag);
    // Without a normal image the item keeps the size it had.
    if (m_pNormalImage) setContentSize(m_pNormalImage->getContentSize());
}

void CCMenuItemSprite::setSelectedImage(CCNode* pImage) {
    // The same image again keeps its role: removing it would take it off the screen.
    if (pImage == m_pNormalImage || pImage == m_pSelectedImage) return;
    replaceImage(m_pSelectedImage, pImage, kSelectedTag);
}

void CCMenuItemSprite::setDisabledImage(CCNode* pImage) {
    // The normal image cannot double as the disabled image, and passing the current disabled image
    // again leaves it alone.
    if (pImage == m_pNormalImage || pImage == m_pDisabledImage) return;
    replaceImage(m_pDisabledImage, pImage, kDisableTag);
}

void CCMenuItemSprite::updateImagesVisibility() {
    // The disabled image shows only when the item is disabled and has one. Otherwise the normal
    // image shows, even while disabled. Example: a disabled item without a disabled image keeps
    // its normal image visible. The selected image is always hidden here.
    const bool bShowDisabled = !m_bEnabled && m_pDisabledImage != nullptr;
    if (m_pNormalImage) m_pNormalImage->setVisible(!bShowDisabled);
    if (m_pSelectedImage) m_pSelectedImage->setVisible(false);
    if (m_pDisabledImage) m_pDisabledImage->setVisible(bShowDisabled);
}

void CCMenuItemSprite::selected() {
    CCMenuItem::selected();
    // Without a normal image, visibility is not touched, though the selected flag is still set.
    if (m_pNormalImage == nullptr) return;
    if (m_pDisabledImage) m_pDisabledImage->setVisible(false);
    // Falls back to the normal image when there is no selected image.
    if (m_pSelectedImage) {
        m_pNormalImage->setVisible(false);
        m_pSelectedImage->setVisible(true);
    } else {
        m_pNormalImage->setVisible(true);
    }
}

void CCMenuItemSprite::unselected() {
    CCMenuItem::unselected();
    if (m_pNormalImage == nullptr) return;
    // The enabled state is not consulted here: unselecting always shows the normal image and hides
    // the other two.
    m_pNormalImage->setVisible(true);
    if (m_pSelectedImage) m_pSelectedImage->setVisible(false);
    if (m_pDisabledImage) m_pDisabledImage->setVisible(false);
}

void CCMenuItemSprite::setEnabled(bool bEnabled) {
    // An unchanged state leaves visibility as selection last set it.
    if (m_bEnabled == bEnabled) return;
    CCMenuItem::setEnabled(bEnabled);
    updateImagesVisibility();
}

// ===== image item =====

CCMenuItemImage* CCMenuItemImage::create() {
    // Makes an item with no images and no target.
    return ccCreateWith<CCMenuItemImage>([](CCMenuItemImage* p) { return p->init(); });
}

CCMenuItemImage* CCMenuItemImage::create(const char* normalImage, const char* selectedImage,
                                         const char* disabledImage) {
    return create(normalImage, selectedImage, disabledImage, nullptr, nullptr);
}

CCMenuItemImage* CCMenuItemImage::create(const char* normalImage, const char* selectedImage, CCObject* target,
                                         SEL_MenuHandler selector) {
    return create(normalImage, selectedImage, nullptr, target, selector);
}

CCMenuItemImage* CCMenuItemImage::create(const char* normalImage, const char* selectedImage, const char* disabledImage,
                                         CCObject* target, SEL_MenuHandler selector) {
    return ccCreateWith<CCMenuItemImage>([&](CCMenuItemImage* p) {
        return p->initWithNormalImage(normalImage, selectedImage, disabledImage, target, selector);
    });
}

bool CCMenuItemImage::init() { return initWithNormalImage(nullptr, nullptr, nullptr, nullptr, nullptr); }

bool CCMenuItemImage::initWithNormalImage(const char* normalImage, const char* selectedImage, const char* disabledImage,
                                          CCObject* target, SEL_MenuHandler selector) {
    // Each name becomes its own sprite, which initWithNormalSprite then makes a child.
    CCNode* pNormal = normalImage ? CCSprite::create(normalImage) : nullptr;
    CCNode* pSelected = selectedImage ? CCSprite::create(selectedImage) : nullptr;
    CCNode* pDisabled = disabledImage ? CCSprite::create(disabledImage) : nullptr;
    return initWithNormalSprite(pNormal, pSelected, pDisabled, target, selector);
}

void CCMenuItemImage::setNormalSpriteFrame(CCSpriteFrame* frame) {
    // A new sprite is made from the frame on each call, so setNormalImage always replaces the old
    // node, and the item takes the new sprite's size.
    setNormalImage(CCSprite::createWithSpriteFrame(frame));
}

void CCMenuItemImage::setSelectedSpriteFrame(CCSpriteFrame* frame) {
    // The new sprite replaces the old selected image. It stays hidden until the item is selected.
    setSelectedImage(CCSprite::createWithSpriteFrame(frame));
}

void CCMenuItemImage::setDisabledSpriteFrame(CCSpriteFrame* frame) {
    // The new sprite shows at once only if the item is currently disabled.
    setDisabledImage(CCSprite::createWithSpriteFrame(frame));
}

}  // namespace e2d

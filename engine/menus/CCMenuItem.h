// Menu items: the nodes a menu hit-tests and activates. CCMenuItem holds the
// selected and enabled state and the reactions to activation (a target's
// selector, a script tap handler); its kinds show a label (zooming while
// pressed), sprites in three roles, or one of a toggle's sub-items.
#pragma once

#include <string>

#include "base/CCGeometry.h"
#include "nodes/CCNodeRGBA.h"
#include "sprites/CCProtocols.h"

namespace e2d {

class CCArray;
class CCSpriteFrame;

// A menu item's reaction: a member function of the target, given the item.
typedef void (CCObject::*SEL_MenuHandler)(CCObject*);
#define menu_selector(_SELECTOR) (::e2d::SEL_MenuHandler)(&_SELECTOR)

// Tags the items give their own children and actions.
constexpr int kZoomActionTag = static_cast<int>(0xC0C05002);
constexpr int kCurrentItem = static_cast<int>(0xC0C05001);
constexpr int kNormalTag = 0x1;
constexpr int kSelectedTag = 0x2;
constexpr int kDisableTag = 0x3;

class CCMenuItem : public CCNodeRGBA {
public:
    CCMenuItem();
    // Gives its script tap handler back to the script engine.
    ~CCMenuItem() override;

    // Autoreleased.
    static CCMenuItem* create();
    static CCMenuItem* create(CCObject* rec, SEL_MenuHandler selector);
    bool initWithTarget(CCObject* rec, SEL_MenuHandler selector);

    // Rectangle in the parent's space from position, anchor and content size.
    CCRect rect();
    // When enabled: the target's selector, then the script tap handler with (tag, item).
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    // Replaces the script tap handler (the old one goes back to the script engine).
    virtual void registerScriptTapHandler(int nHandler);
    virtual void unregisterScriptTapHandler();
    int getScriptTapHandler() const { return m_nScriptTapHandler; }
    virtual bool isEnabled() { return m_bEnabled; }
    virtual void setEnabled(bool value) { m_bEnabled = value; }
    virtual bool isSelected() { return m_bSelected; }
    // The target is not retained.
    void setTarget(CCObject* rec, SEL_MenuHandler selector);

protected:
    bool m_bSelected;
    bool m_bEnabled;
    CCObject* m_pListener;  // not retained
    SEL_MenuHandler m_pfnSelector;
    int m_nScriptTapHandler;
};

// Shows a label node (colour and text); zooms it up by a fifth while pressed.
class CCMenuItemLabel : public CCMenuItem {
public:
    CCMenuItemLabel();

    // Autoreleased.
    static CCMenuItemLabel* create(CCNode* label, CCObject* target, SEL_MenuHandler selector);
    static CCMenuItemLabel* create(CCNode* label);
    bool initWithLabel(CCNode* label, CCObject* target, SEL_MenuHandler selector);

    // Sets the label's text; the item takes the label's size. Nothing without a label.
    void setString(const char* label);
    virtual const ccColor3B& getDisabledColor() { return m_tDisabledColor; }
    virtual void setDisabledColor(const ccColor3B& color) { m_tDisabledColor = color; }
    virtual CCNode* getLabel() { return m_pLabel; }
    // Replaces the label child; the item takes its size.
    virtual void setLabel(CCNode* label);

    void activate() override;
    void selected() override;
    void unselected() override;
    // Greys the label while disabled.
    void setEnabled(bool enabled) override;

protected:
    ccColor3B m_tDisabledColor;
    CCNode* m_pLabel;  // a child
    ccColor3B m_tColorBackup;
    float m_fOriginalScale;
};

// A label item over a char-map label.
class CCMenuItemAtlasFont : public CCMenuItemLabel {
public:
    // Autoreleased.
    static CCMenuItemAtlasFont* create(const char* value, const char* charMapFile, int itemWidth, int itemHeight,
                                       char startCharMap);
    static CCMenuItemAtlasFont* create(const char* value, const char* charMapFile, int itemWidth, int itemHeight,
                                       char startCharMap, CCObject* target, SEL_MenuHandler selector);
    bool initWithString(const char* value, const char* charMapFile, int itemWidth, int itemHeight, char startCharMap,
                        CCObject* target, SEL_MenuHandler selector);
};

// A label item over a TrueType label with a name and size of its own.
class CCMenuItemFont : public CCMenuItemLabel {
public:
    CCMenuItemFont();

    // Autoreleased; the process-wide default name and size.
    static CCMenuItemFont* create(const char* value);
    static CCMenuItemFont* create(const char* value, CCObject* target, SEL_MenuHandler selector);
    bool initWithString(const char* value, CCObject* target, SEL_MenuHandler selector);

    // The process-wide defaults ("Marker Felt", 32) read when an item is made.
    static void setFontSize(unsigned int s);
    static unsigned int fontSize();
    static void setFontName(const char* name);
    static const char* fontName();
    // This item's; each setter rebuilds the label.
    void setFontSizeObj(unsigned int s);
    unsigned int fontSizeObj() const { return m_uFontSize; }
    void setFontNameObj(const char* name);
    const char* fontNameObj() const { return m_strFontName.c_str(); }

protected:
    void recreateLabel();

    unsigned int m_uFontSize;
    std::string m_strFontName;
};

// Shows one of three image nodes: normal, selected, disabled.
class CCMenuItemSprite : public CCMenuItem {
public:
    CCMenuItemSprite();

    // Autoreleased.
    static CCMenuItemSprite* create(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite = nullptr);
    static CCMenuItemSprite* create(CCNode* normalSprite, CCNode* selectedSprite, CCObject* target,
                                    SEL_MenuHandler selector);
    static CCMenuItemSprite* create(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite,
                                    CCObject* target, SEL_MenuHandler selector);
    bool initWithNormalSprite(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite, CCObject* target,
                              SEL_MenuHandler selector);

    virtual CCNode* getNormalImage() { return m_pNormalImage; }
    // The item takes the new normal image's size.
    virtual void setNormalImage(CCNode* pImage);
    virtual CCNode* getSelectedImage() { return m_pSelectedImage; }
    virtual void setSelectedImage(CCNode* pImage);
    virtual CCNode* getDisabledImage() { return m_pDisabledImage; }
    virtual void setDisabledImage(CCNode* pImage);

    void selected() override;
    void unselected() override;
    void setEnabled(bool bEnabled) override;

protected:
    // Shows the image the enabled state asks for.
    virtual void updateImagesVisibility();
    // Puts pImage in a role (child with the tag) in place of pSlot's node.
    void replaceImage(CCNode*& pSlot, CCNode* pImage, int tag);

    CCNode* m_pNormalImage;    // a child
    CCNode* m_pSelectedImage;  // a child
    CCNode* m_pDisabledImage;  // a child
};

// A sprite item whose images are sprites from files or sprite frames.
class CCMenuItemImage : public CCMenuItemSprite {
public:
    // Autoreleased; an item without images.
    static CCMenuItemImage* create();
    static CCMenuItemImage* create(const char* normalImage, const char* selectedImage,
                                   const char* disabledImage = nullptr);
    static CCMenuItemImage* create(const char* normalImage, const char* selectedImage, CCObject* target,
                                   SEL_MenuHandler selector);
    static CCMenuItemImage* create(const char* normalImage, const char* selectedImage, const char* disabledImage,
                                   CCObject* target, SEL_MenuHandler selector);
    bool init() override;
    // A null name leaves its role empty.
    bool initWithNormalImage(const char* normalImage, const char* selectedImage, const char* disabledImage,
                             CCObject* target, SEL_MenuHandler selector);
    void setNormalSpriteFrame(CCSpriteFrame* frame);
    void setSelectedSpriteFrame(CCSpriteFrame* frame);
    void setDisabledSpriteFrame(CCSpriteFrame* frame);
};

// Shows one of its sub-items and moves to the next on each activation.
class CCMenuItemToggle : public CCMenuItem {
public:
    CCMenuItemToggle();
    // Releases the sub-items.
    ~CCMenuItemToggle() override;

    // Autoreleased; null gives a toggle without sub-items.
    static CCMenuItemToggle* create(CCMenuItem* item);
    static CCMenuItemToggle* create();
    // Sub-items up to a null.
    static CCMenuItemToggle* createWithTarget(CCObject* target, SEL_MenuHandler selector, CCMenuItem* item, ...);
    static CCMenuItemToggle* createWithTarget(CCObject* target, SEL_MenuHandler selector, CCArray* menuItems);
    bool initWithItem(CCMenuItem* item);

    void addSubItem(CCMenuItem* item);
    // The shown sub-item, or null without sub-items.
    CCMenuItem* selectedItem();
    virtual unsigned int getSelectedIndex() { return m_uSelectedIndex; }
    // An index without a sub-item is ignored.
    virtual void setSelectedIndex(unsigned int index);
    virtual CCArray* getSubItems() { return m_pSubItems; }
    // Retains the new array, releases the old one. Sub-items that are not menu
    // items, or that would show the toggle itself, are refused (the whole array). The
    // toggle keeps the array itself (a copy when another keeper marked it first):
    // scripts may go on changing it, with menu items that do not show the toggle.
    virtual void setSubItems(CCArray* items);

    // Without sub-items: ignored.
    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool var) override;

protected:
    // False (with a log line) for what cannot be a sub-item.
    bool acceptsSubItem(CCObject* item) const;

    unsigned int m_uSelectedIndex;
    CCArray* m_pSubItems;        // retained
    bool m_bForwarding = false;  // passing a state on to the shown sub-item
};

}  // namespace e2d

// CCControlButton: the push button. A title label over a nine-slice background,
// each with its own value per control state (falling back to the normal state's),
// a short zoom while pressed, and the touch rules for buttons inside the paging
// table view and the extended scroll view.
#pragma once

#include <string>

#include "gui/CCControl.h"
#include "gui/CCScale9Sprite.h"

namespace e2d {

class CCSpriteFrame;
class CCString;

namespace extension {

// Default margins round the title.
const int CCControlButtonMarginLR = 8;
const int CCControlButtonMarginTB = 2;

// The tag of the pressed zoom.
const int kCCControlButtonZoomActionTag = static_cast<int>(0xCCCB0001);

// Tags of the scroll containers that change how a button takes touches.
const int kPagingTableViewTag = -2147483647 - 1;
const int kExtendedScrollViewTag = -2147483647;

// A colour as an object, for the title colour table.
class CCColor3bObject : public CCObject {
public:
    explicit CCColor3bObject(ccColor3B s_value) : value(s_value) {}
    ccColor3B value;
};

class CCControlButton : public CCControl {
public:
    CCControlButton();
    ~CCControlButton() override;

    // ===== creation (autoreleased; null when the initialiser fails) =====
    static CCControlButton* create();
    static CCControlButton* create(CCNode* label, CCScale9Sprite* backgroundSprite);
    static CCControlButton* create(const std::string& title, const char* fontName, float fontSize);
    static CCControlButton* create(CCScale9Sprite* sprite);

    // An empty title in "Helvetica" 12 over an empty background.
    bool init() override;
    // False for a null label or background.
    virtual bool initWithLabelAndBackgroundSprite(CCNode* label, CCScale9Sprite* backgroundSprite);
    // False for a null font name.
    virtual bool initWithTitleAndFontNameAndFontSize(const std::string& title, const char* fontName, float fontSize);
    virtual bool initWithBackgroundSprite(CCScale9Sprite* sprite);

    // ===== what is shown now =====
    virtual CCString* getCurrentTitle() { return m_currentTitle; }
    virtual const ccColor3B& getCurrentTitleColor() const { return m_currentTitleColor; }
    virtual CCNode* getTitleLabel() { return m_titleLabel; }
    virtual void setTitleLabel(CCNode* label);
    virtual CCScale9Sprite* getBackgroundSprite() { return m_backgroundSprite; }
    virtual void setBackgroundSprite(CCScale9Sprite* sprite);
    virtual CCSize getPreferredSize() { return m_preferredSize; }
    // 0 x 0 sizes the background to the title again; any other size is given
    // to every background.
    virtual void setPreferredSize(CCSize size);
    virtual bool getZoomOnTouchDown() { return m_zoomOnTouchDown; }
    virtual void setZoomOnTouchDown(bool zoom) { m_zoomOnTouchDown = zoom; }
    virtual CCPoint getLabelAnchorPoint() { return m_labelAnchorPoint; }
    virtual void setLabelAnchorPoint(CCPoint point);

    // ===== the per-state tables =====
    virtual CCDictionary* getTitleDispatchTable() { return m_titleDispatchTable; }
    virtual void setTitleDispatchTable(CCDictionary* table);
    virtual CCDictionary* getTitleColorDispatchTable() { return m_titleColorDispatchTable; }
    virtual void setTitleColorDispatchTable(CCDictionary* table);
    virtual CCDictionary* getTitleLabelDispatchTable() { return m_titleLabelDispatchTable; }
    virtual void setTitleLabelDispatchTable(CCDictionary* table);
    virtual CCDictionary* getBackgroundSpriteDispatchTable() { return m_backgroundSpriteDispatchTable; }
    virtual void setBackgroundSpriteDispatchTable(CCDictionary* table);

    virtual int getVerticalMargin() const { return m_marginV; }
    virtual int getHorizontalOrigin() const { return m_marginH; }
    virtual void setMargins(int marginH, int marginV);

    // ===== per state (falling back to the normal state) =====
    virtual CCString* getTitleForState(CCControlState state);
    virtual void setTitleForState(CCString* title, CCControlState state);
    virtual const ccColor3B getTitleColorForState(CCControlState state);
    virtual void setTitleColorForState(ccColor3B color, CCControlState state);
    virtual CCNode* getTitleLabelForState(CCControlState state);
    // A null label only removes the state's own.
    virtual void setTitleLabelForState(CCNode* label, CCControlState state);
    virtual void setTitleTTFForState(const char* fntFile, CCControlState state);
    virtual const char* getTitleTTFForState(CCControlState state);
    virtual void setTitleTTFSizeForState(float size, CCControlState state);
    virtual float getTitleTTFSizeForState(CCControlState state);
    virtual void setTitleBMFontForState(const char* fntFile, CCControlState state);
    virtual const char* getTitleBMFontForState(CCControlState state);
    virtual CCScale9Sprite* getBackgroundSpriteForState(CCControlState state);
    // A null sprite only removes the state's own.
    virtual void setBackgroundSpriteForState(CCScale9Sprite* sprite, CCControlState state);
    virtual void setBackgroundSpriteFrameForState(CCSpriteFrame* spriteFrame, CCControlState state);

    // ===== touches =====
    bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) override;

    // ===== colour, opacity, state =====
    unsigned char getOpacity() override { return _realOpacity; }
    void setOpacity(unsigned char var) override;
    const ccColor3B& getColor() override { return _realColor; }
    void setColor(const ccColor3B& color) override;
    void setEnabled(bool enabled) override;
    void setSelected(bool enabled) override;
    // Highlighted or normal whatever the enabled flag; zooms when asked to.
    void setHighlighted(bool enabled) override;
    void needsLayout() override;

    void setAdjustBackgroundImage(bool adjustBackgroundImage);
    bool doesAdjustBackgroundImage() { return m_doesAdjustBackgroundImage; }
    bool isPushed() { return m_isPushed; }

protected:
    // The nearest ancestor tagged as a scroll container; null when none.
    CCNode* scrollContainer();
    void setCurrentTitle(CCString* title);
    void replaceTable(CCDictionary*& slot, CCDictionary* table);

    CCString* m_currentTitle;  // retained
    ccColor3B m_currentTitleColor;
    bool m_doesAdjustBackgroundImage;
    CCNode* m_titleLabel;                 // retained
    CCScale9Sprite* m_backgroundSprite;   // retained
    CCSize m_preferredSize;
    bool m_zoomOnTouchDown;
    CCPoint m_labelAnchorPoint;
    bool m_isPushed;
    bool m_bParentInited;
    bool m_movedFar;
    CCPoint m_touchStart;  // view coordinates
    CCDictionary* m_titleDispatchTable;             // retained
    CCDictionary* m_titleColorDispatchTable;        // retained
    CCDictionary* m_titleLabelDispatchTable;        // retained
    CCDictionary* m_backgroundSpriteDispatchTable;  // retained
    int m_marginV;
    int m_marginH;
};

}  // namespace extension
}  // namespace e2d

// CCMenu: the layer that holds menu items, tracks one touch at a high priority
// (swallowing it), keeps the item under the finger selected and activates it when
// the touch ends; places its items in a column, a row or a grid.
#pragma once

#include "layers/CCLayer.h"
#include "menus/CCMenuItem.h"

namespace e2d {

class CCArray;

enum tCCMenuState { kCCMenuStateWaiting = 0, kCCMenuStateTrackingTouch = 1 };

// The touch priority of menus: served before layers.
constexpr int kCCMenuHandlerPriority = -128;
// Padding of the alignments without a padding argument.
constexpr float kDefaultPadding = 5;

class CCMenu : public CCLayerRGBA {
public:
    CCMenu();
    // Releases the selected item.
    ~CCMenu() override;

    // Autoreleased.
    static CCMenu* create();
    // Items up to a null.
    static CCMenu* create(CCMenuItem* item, ...);
    static CCMenu* createWithItem(CCMenuItem* item);
    // The array may be null.
    static CCMenu* createWithArray(CCArray* pArrayOfItems);
    bool init() override;
    bool initWithArray(CCArray* pArrayOfItems);

    // ===== placing the items =====
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);
    // rows[r] items in row r, top row first (CCInteger counts).
    void alignItemsInColumnsWithArray(CCArray* rows);
    // columns[c] items in column c, left column first.
    void alignItemsInRowsWithArray(CCArray* columns);

    // Changes the dispatcher's priority only; the stored touch priority stays.
    void setHandlerPriority(int newPriority);
    virtual bool isEnabled() { return m_bEnabled; }
    virtual void setEnabled(bool value) { m_bEnabled = value; }
    tCCMenuState getState() const { return m_eState; }
    CCMenuItem* getSelectedItem() const { return m_pSelectedItem; }

    // ===== touches =====
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;

    // ===== children =====
    using CCLayerRGBA::addChild;
    void addChild(CCNode* child) override;
    void addChild(CCNode* child, int zOrder) override;
    void addChild(CCNode* child, int zOrder, int tag) override;
    using CCLayerRGBA::removeChild;
    void removeChild(CCNode* child, bool cleanup) override;
    void onExit() override;

    void setOpacityModifyRGB(bool bValue) override {}
    bool isOpacityModifyRGB() override { return false; }

protected:
    // The visible, enabled item under the touch, or null.
    CCMenuItem* itemForTouch(CCTouch* touch);
    // Retains the new selected item, releases the old one.
    void setSelectedItem(CCMenuItem* pItem);
    // The selected item while it is still one of the menu's children; an item
    // taken away under the finger is let go of.
    CCMenuItem* trackedItem();

    bool m_bEnabled;
    tCCMenuState m_eState;
    CCMenuItem* m_pSelectedItem;  // retained: children may go while a finger is down
};

}  // namespace e2d

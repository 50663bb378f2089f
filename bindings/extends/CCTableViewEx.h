// CCTableViewEx: the framework's table view for the game's list screens, served by
// one CCTableViewProxy (its data source and delegate). On top of the table view: a
// drag that locks onto one axis by its angle, damping beyond the ends, a capped fling
// with a slower decay, a swipe reported to the script as a page turn, taps without
// highlighting, a proportional scroll bar, one footer node below the cells, and an
// opening and closing animation of the visible cells. Buttons inside it recognise it
// by its tag (kPagingTableViewTag).
#pragma once

#include "extends/CShieldingLayer.h"
#include "extends/LuaCCTableViewProxy.h"
#include "extends/ScrollViewSupport.h"
#include "gui/CCTableView.h"

namespace e2d {
namespace extension {

class CCScale9Sprite;

class CCTableViewEx : public CCTableView {
public:
    CCTableViewEx();
    // Releases the proxy and the shield.
    ~CCTableViewEx() override;

    // A view of the size served by the proxy (retained), filled top down, autoreleased;
    // a NULL proxy is reported and gives NULL.
    static CCTableViewEx* create(CCTableViewProxy* proxy, CCSize size);
    static CCTableViewEx* create(CCTableViewProxy* proxy, CCSize size, CCNode* container);
    // The scroll view's start, the cell stores and the shield; the direction stays both.
    bool initWithViewSize(CCSize size, CCNode* container = nullptr) override;

    // ---- settings
    void setTurnPageThreshold_Speed(float fSpeed) { m_fTurnPageSpeed = fSpeed; }
    void setTurnPageThreshold_Distance(float fDistance) { m_fTurnPageDistance = fDistance; }
    void setTurnPageAngle(float fDegrees) { m_fTurnPageAngle = fDegrees; }
    void setUIAnimatBaseTime(float fSeconds) { m_fUIAnimatBaseTime = fSeconds; }
    float getUIAnimatBaseTime() const { return m_fUIAnimatBaseTime; }
    void setUIAnimatDeltaTime(float fSeconds) { m_fUIAnimatDeltaTime = fSeconds; }
    float getUIAnimatDeltaTime() const { return m_fUIAnimatDeltaTime; }
    void setScrollOffset(float fOffset) { m_fScrollOffset = fOffset; }
    void setLastItemSize(CCSize size) { m_tLastItemSize = size; }
    CCSize getLastItemSize() const { return m_tLastItemSize; }
    CShieldingLayer* getShield() { return m_pShield; }
    CCTableViewProxy* getProxy() { return m_pProxy; }

    // ---- the list
    // Reloads when cells are in use and the order changes.
    void setVerticalFillOrder(CCTableViewVerticalFillOrder order);
    using CCTableView::reloadData;
    // The table's reload, then (when resetting) the offset and the opening animation.
    virtual void reloadData(bool resetOffset);
    void reloadDataAndResetOffset();
    // The top of a vertical list, the start of a horizontal one.
    void resetOffsetPositon();
    // Asks the data source again for every cell in use (the script refreshes them).
    void refreshData();
    // Drops every cell (the used ones from the container with cleanup); reload: reloadData(true).
    void clearData(bool reload);
    // Stops a fling.
    void stopScrolling();
    // Centres the row in the view when the list allows; false at either end of the
    // list (shown then) or without a data source.
    bool setTableViewOffset(int row);

    // ---- the footer
    // The node (a child of the container) under the cells; NULL and a missing
    // container are reported.
    void addSpecialCell(CCNode* node, bool reload);
    void clearSpecialCell(bool reload);
    CCNode* getSpecialCell() { return m_pSpecialNode; }

    // ---- scroll bar
    // Bar and background (optional) become children of the view at z order 255, tag -1,
    // held while set; the previous ones are removed (a bar given again stays); a NULL
    // bar only removes.
    void setScrollBar(CCScale9Sprite* pBar, CCScale9Sprite* pBackground);
    void layoutScrollBar();
    void updateScrollBarPosition();

    // ---- animation
    // Cells fly in from (open) or out to the right one after another; answers the
    // time it takes. The shield covers the view while closing.
    float runUIAnimat(bool open);

    // ---- overrides
    // The cells' size plus the footer's height; insets a whole view beyond each end.
    void setContentSize(const CCSize& size) override;
    void scrollViewDidScroll(CCScrollView* view) override;
    void notifyDelegateDidScroll(CCNode* sender) override;
    void placeCellAtIndex(unsigned int idx, CCTableViewCell* cell) override;
    bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) override;

private:
    void decelerateStep(float dt);
    void snapContainerIntoBounds(bool animated);
    void dragStep();
    // Lock axis, damping and cap of one finger movement.
    CCPoint axisMove(CCPoint move);
    void tapAt(CCTouch* pTouch);
    void pageTurnAt(CCTouch* pTouch);
    void endDrag(CCTouch* pTouch, bool bFling);
    bool isShownInTree();
    float cellHeight();
    void onOpenFinished(CCNode* cell);
    void onCloseFinished(CCNode* cell);
    void onShieldTimeUp(CCNode* sender);

    bool m_bAxisDecided;
    CCPoint m_tBeginPoint;
    float m_fTurnPageSpeed;
    float m_fTurnPageDistance;
    float m_fUIAnimatBaseTime;
    float m_fUIAnimatDeltaTime;
    float m_fTurnPageAngle;
    float m_fMaxFlingStep;
    CCSize m_tLastItemSize;
    CCNode* m_pSpecialNode;      // a child of the container; retained too
    CShieldingLayer* m_pShield;  // retained
    int m_nLockAxis;             // 0 horizontal, 1 vertical, 2 not locked
    CCTableViewProxy* m_pProxy;  // retained
    // Children of the view, retained too: a new container takes the view's children.
    CScrollBars m_oScrollBars;
    float m_fScrollOffset;
    double m_dTouchBeginTime;  // framework clock, milliseconds
};

}  // namespace extension
}  // namespace e2d

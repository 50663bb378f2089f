// Menu items: the label item's zoom while pressed and its grey while disabled,
// font defaults, sprite images by role, the toggle's cycle, activation reaching
// the selector and the script engine only while enabled, and nodes an item
// cannot hold (its own, another's, itself) refused.
#include "../layers/LayerFixtures.h"
#include "base/CCArray.h"
#include "labels/CCLabelTTF.h"
#include "menus/CCMenu.h"
#include "sprites/CCSprite.h"

using namespace e2d;

namespace {

typedef std::vector<std::string> Events;

// Selector target for these tests: hit records the toggle's selected index at the moment the
// callback runs, and count only tallies calls. Because hit casts the sender to CCMenuItemToggle,
// it may only be a toggle's target.
class Counter : public CCObject {
public:
    void hit(CCObject* sender) { indices.push_back(static_cast<CCMenuItemToggle*>(sender)->getSelectedIndex()); }
    void count(CCObject*) { ++hits; }
    std::vector<unsigned> indices;
    int hits = 0;
};

class MenuItemTest : public rztest::SceneGLTest {
protected:
    // An 8 × 8 white sprite, so a sprite item built from it has content size 8 × 8.
    CCSprite* Sprite() { return CCSprite::createWithTexture(Solid(8, 8, 255, 255, 255)); }
    // Each clock step is one frame, and the zoom action advances only through these steps.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) m_pClock->step();
    }
};

TEST_F(MenuItemTest, LabelItemZoomsWhilePressed) {
    CCMenuItemLabel* item = CCMenuItemLabel::create(CCLabelTTF::create("Go", "", 0));
    item->setScale(2);
    Run({CCMenu::create(item, nullptr)});
    item->selected();
    ASSERT_NE(nullptr, item->getActionByTag(kZoomActionTag));
    // The expected 2.4 is 1.2 times the rest scale of 2. If this second call took the scale as the
    // new rest scale, unselecting would settle above 2.
    item->selected();  // again without unselecting: the first rest scale stays
    // Twelve frames are taken as long enough for the zoom to finish, so the scale is compared with
    // its end value.
    Frames(12);
    EXPECT_NEAR(2.4f, item->getScale(), 1e-4);
    item->unselected();
    Frames(12);
    EXPECT_NEAR(2.0f, item->getScale(), 1e-4);
    item->selected();
    // Two frames leave the zoom part-way, so activate is tested against a scale that has not
    // reached rest.
    Frames(2);
    item->activate();  // stops the zoom and puts the rest scale back at once
    EXPECT_FLOAT_EQ(2.0f, item->getScale());
    EXPECT_EQ(nullptr, item->getActionByTag(kZoomActionTag));
}

TEST_F(MenuItemTest, LabelItemGreysWhileDisabled) {
    CCLabelTTF* label = CCLabelTTF::create("Go", "", 0);
    label->setColor(ccc3(10, 20, 30));
    CCMenuItemLabel* item = CCMenuItemLabel::create(label);
    EXPECT_TRUE(item->getContentSize().equals(label->getContentSize()));
    item->setEnabled(false);
    // Disabling shows grey 126, 126, 126, and enabling must bring back the colour set before, so
    // the item keeps the label's earlier colour.
    EXPECT_TRUE(ccc3BEqual(ccc3(126, 126, 126), label->getColor()));
    item->setEnabled(true);
    EXPECT_TRUE(ccc3BEqual(ccc3(10, 20, 30), label->getColor()));
    // The item's content size follows the label when the text grows.
    item->setString("Longer text");
    EXPECT_TRUE(item->getContentSize().equals(label->getContentSize()));

    // The font size is a static default read when an item is created: before keeps 32 and after
    // gets 48.
    CCMenuItemFont* before = CCMenuItemFont::create("a");
    CCMenuItemFont::setFontSize(48);
    CCMenuItemFont* after = CCMenuItemFont::create("b");
    EXPECT_EQ(32u, before->fontSizeObj());
    EXPECT_EQ(48u, after->fontSizeObj());
    EXPECT_STREQ("Marker Felt", after->fontNameObj());
    // Puts the shared static back to 32 so that later tests creating font items see the default
    // again.
    CCMenuItemFont::setFontSize(32);
}

TEST_F(MenuItemTest, ActivationOnlyWhileEnabled) {
    Counter counter;
    CCMenuItemSprite* item = CCMenuItemSprite::create(Sprite(), Sprite(), &counter, menu_selector(Counter::count));
    item->setTag(5);
    // The script engine records "tap" with the item's tag, so the expected event is "tap 5". The
    // disabled activation below reaches neither the selector nor the script.
    item->registerScriptTapHandler(8);
    item->activate();
    item->setEnabled(false);
    item->activate();
    EXPECT_EQ(1, counter.hits);
    EXPECT_EQ(Events({"tap 5"}), m_pEngine->events);
    item->unregisterScriptTapHandler();
    EXPECT_EQ(0, item->getScriptTapHandler());
}

TEST_F(MenuItemTest, SpriteImagesByRole) {
    CCSprite* normal = Sprite();
    CCSprite* selected = Sprite();
    CCMenuItemSprite* item = CCMenuItemSprite::create(normal, selected);
    EXPECT_TRUE(item->getContentSize().equals(CCSize(8, 8)));
    EXPECT_EQ(normal, item->getChildByTag(kNormalTag));
    item->selected();
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(selected->isVisible());
    // Passing the image already held in that role must neither detach it nor hide it.
    item->setSelectedImage(selected);  // the same image again stays shown
    EXPECT_EQ(selected, item->getChildByTag(kSelectedTag));
    EXPECT_TRUE(selected->isVisible());
    item->unselected();
    // With no disabled image set, the normal image stands in while disabled.
    item->setEnabled(false);  // no disabled image: the normal one shows
    EXPECT_TRUE(normal->isVisible());
    CCSprite* disabled = Sprite();
    item->setDisabledImage(disabled);
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(disabled->isVisible());
    item->setDisabledImage(disabled);
    EXPECT_TRUE(disabled->isVisible());
    // Setting the same disabled image twice adds no duplicate: one child for each of the three
    // roles.
    EXPECT_EQ(3u, item->getChildrenCount());
}

TEST_F(MenuItemTest, ToggleCyclesBeforeItsReactionsRun) {
    Counter counter;
    CCMenuItemToggle* toggle =
        CCMenuItemToggle::createWithTarget(&counter, menu_selector(Counter::hit), CCMenuItem::create(),
                                           CCMenuItem::create(), CCMenuItem::create(), nullptr);
    // Starting at the last of three sub-items, the first activate wraps to 0. Because hit sees 0
    // and then 1, the index moves before the selector runs.
    toggle->setSelectedIndex(2);
    toggle->activate();
    toggle->activate();
    EXPECT_EQ(std::vector<unsigned>({0, 1}), counter.indices);
    EXPECT_EQ(toggle->selectedItem(), toggle->getChildByTag(kCurrentItem));
    // An index past the end is ignored and the toggle stays at 1.
    toggle->setSelectedIndex(7);
    EXPECT_EQ(1u, toggle->getSelectedIndex());
    // Disabling the toggle also disables its sub-items; the one at index 2 is checked.
    toggle->setEnabled(false);
    EXPECT_FALSE(static_cast<CCMenuItem*>(toggle->getSubItems()->objectAtIndex(2))->isEnabled());

    // Without sub-items: every operation is harmless.
    CCMenuItemToggle* empty = CCMenuItemToggle::create(nullptr);
    empty->setTarget(&counter, menu_selector(Counter::hit));
    empty->activate();
    empty->selected();
    empty->unselected();
    empty->setSelectedIndex(0);
    EXPECT_EQ(nullptr, empty->selectedItem());
    // Activating the empty toggle did not call hit, so the count is still the two from above.
    EXPECT_EQ(2u, counter.indices.size());
}

TEST_F(MenuItemTest, NodesTheItemCannotHoldAreNotKept) {
    // A label item given its own label, or a label with another parent.
    CCLabelTTF* label = CCLabelTTF::create("Go", "", 0);
    CCMenuItemLabel* item = CCMenuItemLabel::create(label);
    CCNode* elsewhere = CCNode::create();
    // Retained by hand because elsewhere is never in a scene; it is released once the checks are
    // done.
    elsewhere->retain();
    CCLabelTTF* held = CCLabelTTF::create("Held", "", 0);
    elsewhere->addChild(held);
    // Its own label, a label that has another parent, and the item itself are each refused.
    item->setLabel(item->getLabel());
    item->setLabel(held);
    item->setLabel(item);
    Run({CCMenu::create(item, nullptr)});
    // As elsewhere in these tests, the frame lets pending releases happen, so the checks see only
    // what the item still holds.
    m_pClock->step();
    EXPECT_EQ(label, item->getLabel());
    EXPECT_EQ(item, label->getParent());
    EXPECT_EQ(elsewhere, held->getParent());
    elsewhere->release();
    item->setEnabled(false);
    // Only r and g are checked: the grey still reaches the original label.
    EXPECT_TRUE(label->getColor().r == 126 && label->getColor().g == 126);
    item->setEnabled(true);

    // A sprite item given the image of another role, then a new image in that role.
    CCSprite* normal = Sprite();
    CCSprite* selected = Sprite();
    CCSprite* disabled = Sprite();
    CCMenuItemSprite* sprites = CCMenuItemSprite::create(normal, selected, disabled);
    // Retained because it is never added to a scene; released at the end of this part.
    sprites->retain();
    // Each setter is given the image of another role and is refused, so every role keeps its own
    // image.
    sprites->setNormalImage(sprites->getSelectedImage());
    sprites->setSelectedImage(sprites->getDisabledImage());
    sprites->setDisabledImage(sprites->getNormalImage());
    EXPECT_EQ(normal, sprites->getNormalImage());
    EXPECT_EQ(selected, sprites->getSelectedImage());
    EXPECT_EQ(disabled, sprites->getDisabledImage());
    sprites->setSelectedImage(Sprite());
    m_pClock->step();
    sprites->selected();
    EXPECT_FALSE(normal->isVisible());
    sprites->unselected();
    EXPECT_TRUE(normal->isVisible());
    // The replaced selected image was dropped, so the count stays at three.
    EXPECT_EQ(3u, sprites->getChildrenCount());
    sprites->release();

    // A toggle given itself, directly or through another toggle, as a sub-item.
    CCMenuItemToggle* toggle = CCMenuItemToggle::create(CCMenuItem::create());
    CCMenuItemToggle* outer = CCMenuItemToggle::create(toggle);
    toggle->addSubItem(toggle);
    toggle->addSubItem(outer);
    // The whole array is refused because it holds outer, which holds toggle: the single sub-item
    // is kept.
    CCArray* loop = CCArray::create(CCMenuItem::create(), outer, nullptr);
    toggle->setSubItems(loop);
    EXPECT_EQ(1u, toggle->getSubItems()->count());
    CCArray* strays = CCArray::create(CCNode::create(), nullptr);
    toggle->setSubItems(strays);
    EXPECT_EQ(1u, toggle->getSubItems()->count());
    // The array changed by hand behind the toggle's back.
    toggle->getSubItems()->insertObject(toggle, 0);
    toggle->getSubItems()->addObject(CCNode::create());
    toggle->selected();
    toggle->unselected();
    outer->selected();
    outer->unselected();
    outer->setEnabled(false);
    EXPECT_FALSE(toggle->isEnabled());
    // Emptied by hand so that the toggle's array no longer holds the toggle.
    toggle->getSubItems()->removeAllObjects();
}

}  // namespace

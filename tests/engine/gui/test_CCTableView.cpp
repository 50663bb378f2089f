// The table view over a data source of 100 cells, each 20 points high, in a view of
// 40 x 60: only visible cells exist and recycled ones come back, both fill orders,
// the index search beyond both ends, a failed cell asked for again, the list edits,
// and the delegate calls of a tap and a drag.
#include <map>
#include <set>

#include "ScrollFixtures.h"
#include "gui/CCTableView.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

class ListSource : public CCTableViewDataSource {
public:
    CCSize cellSizeForTable(CCTableView*) override { return CCSize(40, 20); }
    CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int idx) override {
        asked.push_back(idx);
        if (failOnce.erase(idx)) return nullptr;
        CCTableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = CCTableViewCell::create();
            cell->setContentSize(CCSize(40, 20));
            ++made;
        }
        return cell;
    }
    unsigned int numberOfCellsInTableView(CCTableView*) override { return count; }

    unsigned int count = 100;
    std::vector<unsigned int> asked;
    std::set<unsigned int> failOnce;  // indices answered with null, once each
    int made = 0;
};

class ListRecorder : public CCTableViewDelegate {
public:
    void scrollViewDidScroll(CCScrollView*) override { events.push_back("scroll"); }
    void scrollViewDidZoom(CCScrollView*) override { events.push_back("zoom"); }
    void tableCellTouched(CCTableView*, CCTableViewCell* cell) override { Add("touched", cell); }
    void tableCellHighlight(CCTableView*, CCTableViewCell* cell) override { Add("highlight", cell); }
    void tableCellUnhighlight(CCTableView*, CCTableViewCell* cell) override { Add("unhighlight", cell); }
    void tableCellWillRecycle(CCTableView*, CCTableViewCell* cell) override { Add("recycle", cell); }
    void Add(const char* what, CCTableViewCell* cell) {
        events.push_back(std::string(what) + " " + std::to_string(cell->getIdx()));
    }
    std::vector<std::string> Without(const std::string& what) const {
        std::vector<std::string> out;
        for (const std::string& e : events) {
            if (e.compare(0, what.size(), what) != 0) out.push_back(e);
        }
        return out;
    }
    std::vector<std::string> events;
};

// Opens the index search to the tests.
class SearchableTable : public CCTableView {
public:
    static SearchableTable* create(CCTableViewDataSource* source, CCSize size) {
        SearchableTable* table = new SearchableTable();
        table->initWithViewSize(size);
        table->autorelease();
        table->setDataSource(source);
        table->updateCellPositions();
        table->_updateContentSize();
        return table;
    }
    using CCTableView::cellIndexForOffset;
};

class TableViewTest : public rztest::ScrollTest {
protected:
    SearchableTable* Table(CCTableViewVerticalFillOrder order = kCCTableViewFillBottomUp) {
        SearchableTable* table = SearchableTable::create(&m_source, CCSize(40, 60));
        table->setDelegate(&m_recorder);
        table->setVerticalFillOrder(order);
        table->reloadData();
        Show(table);
        return table;
    }
    // The indices of the cells in use, in the used list's order, checked against
    // the container's children and cellAtIndex.
    static std::vector<unsigned int> InUse(CCTableView* table) {
        std::vector<unsigned int> used;
        CCArray* children = table->getContainer()->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            CCTableViewCell* cell = dynamic_cast<CCTableViewCell*>(children->objectAtIndex(i));
            if (cell && table->cellAtIndex(cell->getIdx()) == cell) used.push_back(cell->getIdx());
        }
        std::sort(used.begin(), used.end());
        return used;
    }
    static std::vector<unsigned int> Range(unsigned int from, unsigned int to) {
        std::vector<unsigned int> r;
        for (unsigned int i = from; i <= to; ++i) r.push_back(i);
        return r;
    }
    // Shows the part of the container from y up (bottom-up fill: cell i from 20 i).
    static void ShowFrom(CCTableView* table, float y) { table->setContentOffset(CCPoint(0, -y)); }

    ListSource m_source;
    ListRecorder m_recorder;
};

TEST_F(TableViewTest, OnlyVisibleCellsExistAndRecycledOnesComeBack) {
    SearchableTable* table = Table();
    EXPECT_TRUE(table->getContentSize().equals(CCSize(40, 2000)));
    // A new list shows the top of its content: the last cells under bottom-up fill
    // (the view's lower edge on the line between cells 96 and 97 counts for both).
    EXPECT_EQ(Range(96, 99), InUse(table));
    ShowFrom(table, 1930);
    EXPECT_EQ(Range(96, 99), InUse(table));
    EXPECT_EQ(4, m_source.made);
    struct Step {
        float from;
        std::vector<unsigned int> inUse, asked;
    };
    const Step steps[] = {
        {1005, Range(50, 53), Range(50, 53)},
        {1015, Range(50, 53), {}},
        {1025, Range(51, 54), {54}},
        {1011, Range(50, 53), {50}},
    };
    for (const Step& s : steps) {
        m_source.asked.clear();
        ShowFrom(table, s.from);
        EXPECT_EQ(s.inUse, InUse(table)) << s.from;
        EXPECT_EQ(s.asked, m_source.asked) << s.from;
    }
    EXPECT_EQ(4, m_source.made) << "every later cell came from the free list";
    EXPECT_EQ(4u, table->getContainer()->getChildrenCount());
}

TEST_F(TableViewTest, FillOrdersPlaceCellZeroAtEitherEnd) {
    struct Case {
        CCTableViewVerticalFillOrder order;
        std::vector<unsigned int> first;  // in view when the list opens at its top
        float y0, y5;                     // cells 0 and 5 in the container
    };
    const Case cases[] = {
        {kCCTableViewFillBottomUp, Range(96, 99), 0, 100},
        {kCCTableViewFillTopDown, Range(0, 2), 1980, 1880},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        SearchableTable* table = Table(c.order);
        EXPECT_EQ(c.first, InUse(table));
        // Near cell 0 and cell 5 in turn.
        for (auto [idx, y] : {std::pair<unsigned int, float>{0, c.y0}, {5, c.y5}}) {
            ShowFrom(table, y - 5);
            ASSERT_NE(nullptr, table->cellAtIndex(idx)) << idx;
            EXPECT_EQ(y, table->cellAtIndex(idx)->getPositionY()) << idx;
        }
    }
    // Changing the order of a list in use reloads it.
    SearchableTable* table = Table(kCCTableViewFillBottomUp);
    m_recorder.events.clear();
    table->setVerticalFillOrder(kCCTableViewFillTopDown);
    EXPECT_EQ(kCCTableViewFillTopDown, table->getVerticalFillOrder());
    EXPECT_EQ(Range(0, 2), InUse(table));
    EXPECT_EQ(4u, m_recorder.Without("scroll").size()) << "four cells recycled";
}

TEST_F(TableViewTest, IndexSearchBeyondBothEnds) {
    SearchableTable* table = Table();
    struct Case {
        float y;
        int bottomUp, topDown;
    };
    const Case cases[] = {
        {-5, 0, -1}, {10, 0, 99}, {30, 1, 98}, {1990, 99, 0}, {2005, -1, 0},
    };
    for (const Case& c : cases) {
        table->setVerticalFillOrder(kCCTableViewFillBottomUp);
        EXPECT_EQ(c.bottomUp, table->cellIndexForOffset(CCPoint(10, c.y))) << c.y;
        table->setVerticalFillOrder(kCCTableViewFillTopDown);
        EXPECT_EQ(c.topDown, table->cellIndexForOffset(CCPoint(10, c.y))) << c.y;
    }
    // Past the last cell the visible range ends at the last index.
    table->setVerticalFillOrder(kCCTableViewFillBottomUp);
    ShowFrom(table, 1990);
    EXPECT_EQ(Range(99, 99), InUse(table));
}

TEST_F(TableViewTest, AFailedCellIsLoggedAndAskedForAgain) {
    SearchableTable* table = Table();
    m_source.failOnce.insert(3);
    m_source.asked.clear();
    {
        rztest::LogHookCapture log;
        ShowFrom(table, 5);
        ASSERT_EQ(1u, log.lines().size());
        EXPECT_EQ("TableView tableCellAtIndex() error, cell[3] create fail!, plz check lua script!", log.lines()[0]);
    }
    EXPECT_EQ(Range(0, 2), InUse(table));
    EXPECT_EQ(nullptr, table->cellAtIndex(3));
    m_source.asked.clear();
    ShowFrom(table, 6);
    EXPECT_EQ(std::vector<unsigned int>{3}, m_source.asked);
    EXPECT_EQ(Range(0, 3), InUse(table));
}

TEST_F(TableViewTest, EditsRenumberTheCellsInUse) {
    struct Case {
        const char* name;
        void (CCTableView::*edit)(unsigned int);
        unsigned int idx;
        std::vector<unsigned int> inUse;
    };
    const Case cases[] = {
        {"remove", &CCTableView::removeCellAtIndex, 4, Range(3, 5)},
        {"insert", &CCTableView::insertCellAtIndex, 4, Range(3, 7)},
        {"update", &CCTableView::updateCellAtIndex, 4, Range(3, 6)},
        {"past the end", &CCTableView::removeCellAtIndex, 100, Range(3, 6)},
        {"no index", &CCTableView::insertCellAtIndex, CC_INVALID_INDEX, Range(3, 6)},
        {"not in use", &CCTableView::removeCellAtIndex, 20, Range(3, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchableTable* table = Table();
        ShowFrom(table, 65);
        ASSERT_EQ(Range(3, 6), InUse(table));
        (table->*c.edit)(c.idx);
        EXPECT_EQ(c.inUse, InUse(table));
        for (unsigned int i : c.inUse) {
            EXPECT_EQ(20.0f * i, table->cellAtIndex(i)->getPositionY()) << i;
        }
        EXPECT_EQ(nullptr, table->cellAtIndex(c.inUse.back() + 1));
    }
}

TEST_F(TableViewTest, DelegateHearsATapAndADrag) {
    struct Case {
        const char* name;
        std::vector<CCPoint> path;  // down, moves, up (GL points; the view at (0, 0))
        std::vector<std::string> heard;
    };
    // Shown from 5: cell i lies from 20 i - 5 to 20 i + 15 on the screen.
    const Case cases[] = {
        {"tap", {CCPoint(20, 30), CCPoint(20, 30)}, {"highlight 1", "unhighlight 1", "touched 1"}},
        {"drag", {CCPoint(20, 10), CCPoint(20, 30), CCPoint(20, 30)}, {"highlight 0", "unhighlight 0"}},
        {"short move", {CCPoint(20, 30), CCPoint(20, 33), CCPoint(20, 33)},
         {"highlight 1", "unhighlight 1", "touched 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchableTable* table = Table();
        ShowFrom(table, 5);
        m_recorder.events.clear();
        int id = Begin(c.path.front().x, c.path.front().y);
        for (size_t i = 1; i + 1 < c.path.size(); ++i) Move(id, c.path[i].x, c.path[i].y);
        End(id, c.path.back().x, c.path.back().y);
        EXPECT_EQ(c.heard, m_recorder.Without("scroll"));
    }
}

TEST_F(TableViewTest, EmptyListsAndNullTouches) {
    m_source.count = 0;
    SearchableTable* table = Table();
    EXPECT_TRUE(table->getContentSize().equals(CCSize(0, 0)));
    m_recorder.events.clear();
    table->reloadData();
    table->scrollViewDidScroll(table);
    EXPECT_TRUE(m_recorder.events.empty());
    EXPECT_TRUE(m_source.asked.empty());
    EXPECT_FALSE(table->ccTouchBegan(nullptr, nullptr));
    table->ccTouchMoved(nullptr, nullptr);
    table->ccTouchEnded(nullptr, nullptr);
    table->ccTouchCancelled(nullptr, nullptr);
    EXPECT_EQ(nullptr, table->dequeueCell());
    EXPECT_EQ(-1, table->cellIndexForOffset(CCPoint(0, 10)));
    // A table that never had its view size set holds no cells and survives every call.
    CCTableView* bare = new CCTableView();
    bare->setDataSource(&m_source);
    m_source.count = 5;
    bare->reloadData();
    bare->updateCellAtIndex(1);
    bare->insertCellAtIndex(1);
    bare->removeCellAtIndex(1);
    EXPECT_EQ(nullptr, bare->cellAtIndex(1));
    EXPECT_EQ(nullptr, bare->dequeueCell());
    bare->cleanup();
    bare->release();
}

// A cell whose timer counts the frames it runs.
class TickingCell : public CCTableViewCell {
public:
    TickingCell() { scheduleSelector(schedule_selector(TickingCell::tick)); }
    void tick(float) { ++ticks; }
    int ticks = 0;
};

class TickingSource : public ListSource {
public:
    CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int idx) override {
        if (CCTableViewCell* cell = table->dequeueCell()) return cell;
        TickingCell* cell = new TickingCell();
        cell->autorelease();
        return cell;
    }
};

TEST_F(TableViewTest, CleanupReachesTheFreeCellsAndTheSourceMayShrink) {
    TickingSource source;
    SearchableTable* table = SearchableTable::create(&source, CCSize(40, 60));
    table->reloadData();
    Show(table);
    ASSERT_EQ(Range(96, 99), InUse(table));
    // Every cell goes to the free list; the table's cleanup stops their timers.
    source.count = 0;
    table->reloadData();
    EXPECT_TRUE(InUse(table).empty());
    table->cleanup();
    TickingCell* cell = dynamic_cast<TickingCell*>(table->dequeueCell());
    ASSERT_NE(nullptr, cell);
    m_pDirector->getRunningScene()->addChild(cell);
    const int before = cell->ticks;
    for (int i = 0; i < 3; ++i) m_pClock->step();
    EXPECT_EQ(before, cell->ticks);

    // A source that shrinks without a reload: the search keeps to the cells measured.
    SearchableTable* other = Table();
    m_source.count = 3;
    ShowFrom(other, 1500);
    EXPECT_EQ(1, other->cellIndexForOffset(CCPoint(0, 30)));
    EXPECT_EQ(-1, other->cellIndexForOffset(CCPoint(0, 70)));
    m_source.count = 100;
    other->reloadData();
    EXPECT_EQ(Range(96, 99), InUse(other));
}

}  // namespace

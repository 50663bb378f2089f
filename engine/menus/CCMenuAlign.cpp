// The menu's placing of its items: a column or a row with padding, and grids
// given by the number of items per row or per column. Counts that do not cover
// the items stop the placing where they end, with a log line.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "base/CCArray.h"
#include "base/CCValue.h"
#include "director/CCDirector.h"
#include "menus/CCMenu.h"
#include "platform/CCCommon.h"

namespace e2d {

namespace {

// A size taken as an unsigned whole number: truncated, negative and NaN as 0.
unsigned int wholeSize(float v) {
    if (!(v > 0)) return 0;
    if (v >= static_cast<float>(UINT_MAX)) return UINT_MAX;
    return static_cast<unsigned int>(v);
}

// The counts of a CCInteger array, each taken as unsigned.
std::vector<unsigned int> countsOf(CCArray* array) {
    std::vector<unsigned int> counts;
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(array, pObj) {
        CCInteger* pCount = dynamic_cast<CCInteger*>(pObj);
        counts.push_back(pCount ? static_cast<unsigned int>(pCount->getValue()) : 0u);
    }
    return counts;
}

std::vector<CCNode*> nodesOf(CCArray* children) {
    std::vector<CCNode*> nodes;
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(children, pObj) {
        if (CCNode* pNode = dynamic_cast<CCNode*>(pObj)) nodes.push_back(pNode);
    }
    return nodes;
}

}  // namespace

// ===== a column, a row =====

void CCMenu::alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }

void CCMenu::alignItemsVerticallyWithPadding(float padding) {
    std::vector<CCNode*> nodes = nodesOf(m_pChildren);
    float height = -padding;
    for (CCNode* p : nodes) height += p->getContentSize().height * p->getScaleY() + padding;
    float y = height / 2.0f;
    for (CCNode* p : nodes) {
        const float h = p->getContentSize().height * p->getScaleY();
        p->setPosition(CCPoint(0, y - h / 2.0f));
        y -= h + padding;
    }
}

void CCMenu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }

void CCMenu::alignItemsHorizontallyWithPadding(float padding) {
    std::vector<CCNode*> nodes = nodesOf(m_pChildren);
    float width = -padding;
    for (CCNode* p : nodes) width += p->getContentSize().width * p->getScaleX() + padding;
    float x = -width / 2.0f;
    for (CCNode* p : nodes) {
        const float w = p->getContentSize().width * p->getScaleX();
        p->setPosition(CCPoint(x + w / 2.0f, 0));
        x += w + padding;
    }
}

// ===== grids =====

void CCMenu::alignItemsInColumnsWithArray(CCArray* rowsArray) {
    const std::vector<unsigned int> rows = countsOf(rowsArray);
    std::vector<CCNode*> nodes = nodesOf(m_pChildren);
    if (nodes.empty()) return;

    // Pass 1: the total height of the rows the counts cover.
    long long height = -5;
    size_t row = 0, placeable = 0;
    unsigned int rowHeight = 0, columnsOccupied = 0;
    for (CCNode* p : nodes) {
        if (row >= rows.size()) break;
        rowHeight = std::max(rowHeight, wholeSize(p->getContentSize().height));
        ++columnsOccupied;
        ++placeable;
        if (columnsOccupied >= rows[row]) {
            height += static_cast<long long>(rowHeight) + 5;
            columnsOccupied = 0;
            rowHeight = 0;
            ++row;
        }
    }
    if (placeable < nodes.size()) {
        CCLog("CCMenu::alignItemsInColumns: the counts cover %u of %u items", static_cast<unsigned>(placeable),
              static_cast<unsigned>(nodes.size()));
    }

    // Pass 2: each row spread over the window's width, rows stacked downwards.
    const CCSize w = CCDirector::sharedDirector()->getWinSize();
    row = 0;
    rowHeight = 0;
    columnsOccupied = 0;
    unsigned int rowColumns = 0;
    float cellWidth = 0, x = 0, y = static_cast<float>(height / 2);
    for (size_t i = 0; i < placeable; ++i) {
        CCNode* p = nodes[i];
        if (rowColumns == 0) {
            rowColumns = rows[row];
            cellWidth = w.width / (static_cast<float>(rowColumns) + 1);
            x = cellWidth;
        }
        rowHeight = std::max(rowHeight, wholeSize(p->getContentSize().height));
        p->setPosition(CCPoint(x - w.width / 2, y - p->getContentSize().height / 2));
        x += cellWidth;
        ++columnsOccupied;
        if (columnsOccupied >= rowColumns) {
            y -= static_cast<float>(static_cast<long long>(rowHeight) + 5);
            columnsOccupied = 0;
            rowColumns = 0;
            rowHeight = 0;
            ++row;
            if (row >= rows.size()) break;
        }
    }
}

void CCMenu::alignItemsInRowsWithArray(CCArray* columnsArray) {
    const std::vector<unsigned int> columns = countsOf(columnsArray);
    std::vector<CCNode*> nodes = nodesOf(m_pChildren);
    if (nodes.empty()) return;

    // Pass 1: the width and height of each column the counts cover.
    std::vector<unsigned int> columnWidths, columnHeights;
    long long width = -10, columnHeight = -5;
    size_t column = 0, placeable = 0;
    unsigned int columnWidth = 0, rowsOccupied = 0;
    for (CCNode* p : nodes) {
        if (column >= columns.size()) break;
        columnWidth = std::max(columnWidth, wholeSize(p->getContentSize().width));
        columnHeight += static_cast<long long>(wholeSize(p->getContentSize().height + 5));
        ++rowsOccupied;
        if (rowsOccupied >= columns[column]) {
            columnWidths.push_back(columnWidth);
            columnHeights.push_back(static_cast<unsigned int>(columnHeight));
            width += static_cast<long long>(columnWidth) + 10;
            rowsOccupied = 0;
            columnWidth = 0;
            columnHeight = -5;
            ++column;
        }
        ++placeable;
    }
    // Items of a column the counts leave open are not placed.
    size_t placed = 0;
    for (size_t c = 0; c < columnWidths.size(); ++c) placed += std::max(columns[c], 1u);
    placeable = std::min(placeable, placed);
    if (placeable < nodes.size()) {
        CCLog("CCMenu::alignItemsInRows: the counts cover %u of %u items", static_cast<unsigned>(placeable),
              static_cast<unsigned>(nodes.size()));
    }

    // Pass 2: columns side by side from the left, each filled downwards.
    const CCSize w = CCDirector::sharedDirector()->getWinSize();
    column = 0;
    columnWidth = 0;
    rowsOccupied = 0;
    unsigned int columnRows = 0;
    float x = static_cast<float>(-(width / 2)), y = 0;
    for (size_t i = 0; i < placeable && column < columnWidths.size(); ++i) {
        CCNode* p = nodes[i];
        if (columnRows == 0) {
            columnRows = columns[column];
            y = static_cast<float>(columnHeights[column]);
        }
        columnWidth = std::max(columnWidth, wholeSize(p->getContentSize().width));
        p->setPosition(CCPoint(x + static_cast<float>(columnWidths[column] / 2), y - w.height / 2));
        y -= p->getContentSize().height + 10;
        ++rowsOccupied;
        if (rowsOccupied >= columnRows) {
            x += static_cast<float>(static_cast<long long>(columnWidth) + 5);
            rowsOccupied = 0;
            columnRows = 0;
            columnWidth = 0;
            ++column;
        }
    }
}

}  // namespace e2d

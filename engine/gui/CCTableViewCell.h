// CCTableViewCell: a node that a table view shows at one index; the index is also
// its object id in the table's ordered cell arrays.
#pragma once

#include "base/ccMacros.h"
#include "gui/CCSorting.h"
#include "nodes/CCNode.h"

namespace e2d {
namespace extension {

class CCTableViewCell : public CCNode, public CCSortableObject {
public:
    CCTableViewCell() : m_uIdx(CC_INVALID_INDEX) {}
    // Autoreleased, without an index.
    static CCTableViewCell* create() { return ccCreateInitialised<CCTableViewCell>(); }

    unsigned int getIdx() { return m_uIdx; }
    void setIdx(unsigned int uIdx) { m_uIdx = uIdx; }
    // No index (CC_INVALID_INDEX).
    void reset() { m_uIdx = CC_INVALID_INDEX; }

    // The index, under the name the ordered arrays use.
    void setObjectID(unsigned int uIdx) override { m_uIdx = uIdx; }
    unsigned int getObjectID() override { return m_uIdx; }

private:
    unsigned int m_uIdx;
};

}  // namespace extension
}  // namespace e2d

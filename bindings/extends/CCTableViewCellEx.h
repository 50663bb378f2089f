// CCTableViewCellEx: the cell the scripts make for a paging table view. A plain
// cell that starts at index 0 and draws nothing of its own.
#pragma once

#include "gui/CCTableViewCell.h"

namespace e2d {
namespace extension {

class CCTableViewCellEx : public CCTableViewCell {
public:
    CCTableViewCellEx() { setIdx(0); }
    // Autoreleased.
    static CCTableViewCellEx* create() { return ccCreateInitialised<CCTableViewCellEx>(); }
};

}  // namespace extension
}  // namespace e2d

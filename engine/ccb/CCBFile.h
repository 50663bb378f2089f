// CCBFile: the placeholder node that stands for a nested scene document while its
// record is read; the reader then puts the nested document's root in its place.
#pragma once

#include "nodes/CCNode.h"

namespace e2d {
namespace extension {

class CCBFile : public CCNode {
public:
    CCBFile() = default;
    ~CCBFile() override;
    // An autoreleased placeholder (init is not run).
    static CCBFile* create();

    CCNode* getEmbeddedNode() const { return mEmbeddedNode; }
    // Retains the new node and releases the old one.
    void setEmbeddedNode(CCNode* pNode);

private:
    CCNode* mEmbeddedNode = nullptr;
};

}  // namespace extension
}  // namespace e2d

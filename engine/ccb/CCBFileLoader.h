// CCBFileLoader: the loader of nested-document placeholders. Its "ccbFile" property
// holds the nested document's root, which the reader then puts in the placeholder's
// place; every other name goes to the base handlers.
#pragma once

#include "ccb/CCNodeLoader.h"

namespace e2d {
namespace extension {

class CCBFileLoader : public CCNodeLoader {
public:
    // A new autoreleased loader.
    static CCBFileLoader* loader();

protected:
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeCCBFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCNode* pCCBFileNode,
                                 CCBReader* pCCBReader) override;
};

}  // namespace extension
}  // namespace e2d

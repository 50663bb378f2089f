// CCBFileLoader: makes the nested-document placeholder and takes its "ccbFile"
// property; every other property goes to the base handlers.
#include "ccb/CCBFileLoader.h"

#include <cstring>

#include "ccb/CCBFile.h"

namespace e2d {
namespace extension {

CCBFileLoader* CCBFileLoader::loader() {
    CCBFileLoader* l = new CCBFileLoader();
    l->autorelease();
    return l;
}

CCNode* CCBFileLoader::createCCNode(CCNode*, CCBReader*) { return CCBFile::create(); }

void CCBFileLoader::onHandlePropTypeCCBFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            CCNode* pCCBFileNode, CCBReader* pCCBReader) {
    CCBFile* placeholder = dynamic_cast<CCBFile*>(pNode);
    if (placeholder && std::strcmp(pPropertyName, "ccbFile") == 0) {
        placeholder->setEmbeddedNode(pCCBFileNode);
    } else {
        CCNodeLoader::onHandlePropTypeCCBFile(pNode, pParent, pPropertyName, pCCBFileNode, pCCBReader);
    }
}

}  // namespace extension
}  // namespace e2d

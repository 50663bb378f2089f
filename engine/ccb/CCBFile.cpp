// CCBFile: the nested-document placeholder and the root node it hands over.
#include "ccb/CCBFile.h"

namespace e2d {
namespace extension {

CCBFile::~CCBFile() {
    if (mEmbeddedNode) mEmbeddedNode->release();
}

CCBFile* CCBFile::create() {
    CCBFile* file = new CCBFile();
    file->autorelease();
    return file;
}

void CCBFile::setEmbeddedNode(CCNode* pNode) {
    if (pNode) pNode->retain();
    if (mEmbeddedNode) mEmbeddedNode->release();
    mEmbeddedNode = pNode;
}

}  // namespace extension
}  // namespace e2d

// The scroll view's loader (see CCScrollViewLoader.h).
#include "ccb/CCScrollViewLoader.h"

#include <cstring>

namespace e2d {
namespace extension {

// Every node this loader builds is a fresh scroll view; both arguments are ignored.
CCNode* CCScrollViewLoader::createCCNode(CCNode*, CCBReader*) { return CCScrollView::create(); }

void CCScrollViewLoader::onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                              CCSize pSize, CCBReader* pCCBReader) {
    // A node that is not a scroll view casts to null, and every property then goes to the base
    // handler unchanged.
    CCScrollView* pView = dynamic_cast<CCScrollView*>(pNode);
    // On a scroll view, contentSize sets the visible viewport rather than the node's content size,
    // and the base handler never sees it.
    if (pView && std::strcmp(pPropertyName, "contentSize") == 0) return pView->setViewSize(pSize);
    CCNodeLoader::onHandlePropTypeSize(pNode, pParent, pPropertyName, pSize, pCCBReader);
}

void CCScrollViewLoader::onHandlePropTypeCCBFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 CCNode* pCCBFileNode, CCBReader* pCCBReader) {
    CCScrollView* pView = dynamic_cast<CCScrollView*>(pNode);
    if (pView && std::strcmp(pPropertyName, "container") == 0) {
        // The nested document's root becomes the scrolled content.
        pView->setContainer(pCCBFileNode);
        // Runs after setContainer so that it sees the container just set.
        pView->updateInset();
        return;
    }
    // Any other nested document, or any node that is not a scroll view, is handled by the base
    // loader.
    CCNodeLoader::onHandlePropTypeCCBFile(pNode, pParent, pPropertyName, pCCBFileNode, pCCBReader);
}

void CCScrollViewLoader::onHandlePropTypeBool(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pBool,
                                              CCBReader* pCCBReader) {
    if (CCScrollView* pView = dynamic_cast<CCScrollView*>(pNode)) {
        // Only these two names are claimed; any other bool reaches the base handler.
        if (std::strcmp(pPropertyName, "clipsToBounds") == 0) return pView->setClippingToBounds(pBool);
        if (std::strcmp(pPropertyName, "bounces") == 0) return pView->setBounceable(pBool);
    }
    CCNodeLoader::onHandlePropTypeBool(pNode, pParent, pPropertyName, pBool, pCCBReader);
}

void CCScrollViewLoader::onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pFloat,
                                               CCBReader* pCCBReader) {
    CCScrollView* pView = dynamic_cast<CCScrollView*>(pNode);
    // Only scale is claimed for floats, and it goes through the view's own setScale.
    if (pView && std::strcmp(pPropertyName, "scale") == 0) return pView->setScale(pFloat);
    CCNodeLoader::onHandlePropTypeFloat(pNode, pParent, pPropertyName, pFloat, pCCBReader);
}

void CCScrollViewLoader::onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                        int pIntegerLabeled, CCBReader* pCCBReader) {
    CCScrollView* pView = dynamic_cast<CCScrollView*>(pNode);
    if (pView && std::strcmp(pPropertyName, "direction") == 0) {
        // A value that names no direction (a damaged file) leaves the view's as it is.
        if (pIntegerLabeled >= kCCScrollViewDirectionNone && pIntegerLabeled <= kCCScrollViewDirectionBoth)
            pView->setDirection(static_cast<CCScrollViewDirection>(pIntegerLabeled));
        // The return sits outside the range check, so an out-of-range direction is dropped here
        // and never reaches the base either.
        return;
    }
    // Labelled integers with other names, or on other nodes, go to the base handler.
    CCNodeLoader::onHandlePropTypeIntegerLabeled(pNode, pParent, pPropertyName, pIntegerLabeled, pCCBReader);
}

}  // namespace extension
}  // namespace e2d

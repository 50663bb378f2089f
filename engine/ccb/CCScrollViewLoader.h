// The scroll view's scene-file loader.
#pragma once

#include "ccb/CCNodeLoaderRGBA.h"
#include "gui/CCScrollView.h"

namespace e2d {
namespace extension {

// "contentSize" as the view size, "container" (a nested document's root), "clipsToBounds",
// "bounces", "scale" and "direction".
class CCScrollViewLoader : public CCNodeLoader {
public:
    // Same factory shape as the other loaders shown.
    static CCScrollViewLoader* loader() { return newAutoreleasedLoader<CCScrollViewLoader>(); }

protected:
    // Each override below takes one property type; a name it does not claim goes on to
    // CCNodeLoader.
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    // Here contentSize becomes the view size rather than the node's content size.
    void onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCSize pSize,
                              CCBReader* pCCBReader) override;
    // Receives a nested document's root and installs it as the scrolled container.
    void onHandlePropTypeCCBFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCNode* pCCBFileNode,
                                 CCBReader* pCCBReader) override;
    void onHandlePropTypeBool(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pBool,
                              CCBReader* pCCBReader) override;
    void onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pFloat,
                               CCBReader* pCCBReader) override;
    // A direction outside the enum's range is dropped, not passed on to the base loader.
    void onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                        int pIntegerLabeled, CCBReader* pCCBReader) override;
};

}  // namespace extension
}  // namespace e2d

// What the class loaders share: a new autoreleased loader, and the "color", "opacity"
// and "blendFunc" properties that every coloured node class takes the same way.
#pragma once

#include <cstring>

#include "ccb/CCBCast.h"
#include "ccb/CCNodeLoader.h"

namespace e2d {
namespace extension {

// A new autoreleased loader of the class.
template <class TLoader>
TLoader* newAutoreleasedLoader() {
    TLoader* pLoader = new TLoader();
    pLoader->autorelease();
    return pLoader;
}

// Applies Color3 "color", Byte "opacity" and BlendFunc "blendFunc" to a TNode (its
// colour and blending setters; without kAppliesBlend "blendFunc" is taken and ignored);
// every other name, and a node of another class, goes to TBase.
template <class TBase, class TNode, bool kAppliesBlend = true>
class CCNodeLoaderRGBA : public TBase {
protected:
    void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName, ccColor3B color,
                                CCBReader* pReader) override {
        TNode* pTyped = ccbCast<TNode>(pNode);
        if (pTyped && std::strcmp(pPropertyName, "color") == 0) return pTyped->setColor(color);
        TBase::onHandlePropTypeColor3(pNode, pParent, pPropertyName, color, pReader);
    }
    void onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName, unsigned char byte,
                              CCBReader* pReader) override {
        TNode* pTyped = ccbCast<TNode>(pNode);
        if (pTyped && std::strcmp(pPropertyName, "opacity") == 0) return pTyped->setOpacity(byte);
        TBase::onHandlePropTypeByte(pNode, pParent, pPropertyName, byte, pReader);
    }
    void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName, ccBlendFunc blend,
                                   CCBReader* pReader) override {
        TNode* pTyped = ccbCast<TNode>(pNode);
        if (pTyped && std::strcmp(pPropertyName, "blendFunc") == 0) {
            if constexpr (kAppliesBlend) pTyped->setBlendFunc(blend);
            return;
        }
        TBase::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, blend, pReader);
    }
};

}  // namespace extension
}  // namespace e2d

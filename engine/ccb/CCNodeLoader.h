// CCNodeLoader: makes the node of one class for a scene-file record and reads the
// record's property list. Each property value is read by the reader of its type and
// handed, with its name, to the handler of its type; the base handlers know the
// properties every CCNode has, collect unclaimed numbers, flags and texts as custom
// properties and log every other name. Class loaders override createCCNode and the
// handlers of their own names and pass the rest back to the base.
//
// The readers live in families: CCNodeLoaderGeometry.cpp (points, sizes, numbers,
// flags), CCNodeLoaderAppearance.cpp (colours, blending, frames, textures,
// animations, texts), CCNodeLoaderCallbacks.cpp (blocks, nested documents); the base
// handlers in CCNodeLoaderHandlers.cpp.
#pragma once

#include <string>
#include <type_traits>

#include "base/CCDictionary.h"
#include "base/CCGeometry.h"
#include "base/CCObject.h"
#include "base/ccTypes.h"
#include "ccb/CCBAnimatedValue.h"
#include "ccb/CCBInterfaces.h"
#include "sprites/CCProtocols.h"

namespace e2d {
class CCAnimation;
class CCNode;
class CCSpriteFrame;
class CCTexture2D;
namespace extension {

class CCBReader;

// A resolved menu-item callback; the target is not retained.
struct BlockData {
    SEL_MenuHandler mSELMenuHandler;
    CCObject* mTarget;
};

// A resolved control callback with the events it listens to; the target is not retained.
struct BlockCCControlData {
    SEL_CCControlHandler mSELCCControlHandler;
    CCObject* mTarget;
    int mControlEvents;
};

class CCNodeLoader : public CCObject {
public:
    CCNodeLoader();
    ~CCNodeLoader() override;
    // A new autoreleased loader of plain CCNodes.
    static CCNodeLoader* loader();

    // Creates the node of the loader's class and empties the custom properties.
    virtual CCNode* loadCCNode(CCNode* pParent, CCBReader* pCCBReader);
    // Reads the record's whole property list at the reader's cursor and applies it.
    // A property type outside the known ones ends the reading (its length is unknown).
    virtual void parseProperties(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    // The custom properties (name to CCBValue) of the last parseProperties.
    virtual CCDictionary* getCustomProperties();

protected:
    virtual CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader);

    // Value readers. Pairs and arrays come from new[] and belong to the caller.
    virtual CCPoint parsePropTypePosition(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                          const char* pPropertyName);
    virtual CCPoint parsePropTypePoint(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual CCPoint parsePropTypePointLock(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual CCSize parsePropTypeSize(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual float* parsePropTypeScaleLock(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                          const char* pPropertyName);
    virtual float parsePropTypeFloat(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual float parsePropTypeDegrees(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                       const char* pPropertyName);
    virtual float parsePropTypeFloatScale(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual int parsePropTypeInteger(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual int parsePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual float* parsePropTypeFloatVar(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual bool parsePropTypeBool(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, const char* pPropertyName);
    virtual CCSpriteFrame* parsePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                                    const char* pPropertyName);
    virtual CCAnimation* parsePropTypeAnimation(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual CCTexture2D* parsePropTypeTexture(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual unsigned char parsePropTypeByte(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                            const char* pPropertyName);
    virtual ccColor3B parsePropTypeColor3(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                          const char* pPropertyName);
    virtual ccColor4F* parsePropTypeColor4FVar(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual bool* parsePropTypeFlip(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual ccBlendFunc parsePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual std::string parsePropTypeFntFile(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual std::string parsePropTypeString(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual std::string parsePropTypeText(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual std::string parsePropTypeFontTTF(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual BlockData* parsePropTypeBlock(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual BlockCCControlData* parsePropTypeBlockCCControl(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual CCNode* parsePropTypeCCBFile(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual float* parsePropTypeFloatXY(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);

    // Handlers: the base applies CCNode's own properties (CCNodeLoaderHandlers.cpp).
    virtual void onHandlePropTypePosition(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCPoint pPosition,
                                          CCBReader* pCCBReader);
    virtual void onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCPoint pPoint,
                                       CCBReader* pCCBReader);
    virtual void onHandlePropTypePointLock(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           CCPoint pPointLock, CCBReader* pCCBReader);
    virtual void onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCSize pSize,
                                      CCBReader* pCCBReader);
    virtual void onHandlePropTypeScaleLock(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float* pScaleLock,
                                           CCBReader* pCCBReader);
    virtual void onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pFloat,
                                       CCBReader* pCCBReader);
    virtual void onHandlePropTypeDegrees(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pDegrees,
                                         CCBReader* pCCBReader);
    virtual void onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            float pFloatScale, CCBReader* pCCBReader);
    virtual void onHandlePropTypeInteger(CCNode* pNode, CCNode* pParent, const char* pPropertyName, int pInteger,
                                         CCBReader* pCCBReader);
    virtual void onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                int pIntegerLabeled, CCBReader* pCCBReader);
    virtual void onHandlePropTypeFloatVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float* pFloatVar,
                                          CCBReader* pCCBReader);
    virtual void onHandlePropTypeFloatXY(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float* pFloatXY,
                                         CCBReader* pCCBReader);
    virtual void onHandlePropTypeBool(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pBool,
                                      CCBReader* pCCBReader);
    virtual void onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                             CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader);
    virtual void onHandlePropTypeAnimation(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           CCAnimation* pCCAnimation, CCBReader* pCCBReader);
    virtual void onHandlePropTypeTexture(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         CCTexture2D* pCCTexture2D, CCBReader* pCCBReader);
    virtual void onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName, unsigned char pByte,
                                      CCBReader* pCCBReader);
    virtual void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName, ccColor3B pCCColor3B,
                                        CCBReader* pCCBReader);
    virtual void onHandlePropTypeColor4FVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            ccColor4F* pCCColor4FVar, CCBReader* pCCBReader);
    virtual void onHandlePropTypeFlip(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool* pFlip,
                                      CCBReader* pCCBReader);
    virtual void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader);
    virtual void onHandlePropTypeFntFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         const char* pFntFile, CCBReader* pCCBReader);
    virtual void onHandlePropTypeString(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pString,
                                        CCBReader* pCCBReader);
    virtual void onHandlePropTypeText(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pText,
                                      CCBReader* pCCBReader);
    virtual void onHandlePropTypeFontTTF(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         const char* pFontTTF, CCBReader* pCCBReader);
    virtual void onHandlePropTypeBlock(CCNode* pNode, CCNode* pParent, const char* pPropertyName, BlockData* pBlockData,
                                       CCBReader* pCCBReader);
    virtual void onHandlePropTypeBlockCCControl(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                BlockCCControlData* pBlockCCControlData, CCBReader* pCCBReader);
    virtual void onHandlePropTypeCCBFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         CCNode* pCCBFileNode, CCBReader* pCCBReader);

    // "Unexpected property: '<name>'!" on the engine log.
    static void unexpectedProperty(const char* pPropertyName);
    // Stores a custom property, replacing an earlier one of the same name.
    void setCustomProperty(const char* pPropertyName, CCObject* pValue);

    CCDictionary* m_pCustomProperties;

private:
    struct PropertySite {
        CCNode* pNode;
        CCNode* pParent;
        const char* pName;
        bool bApply;
        CCBReader* pReader;
    };
    // Hands a value read at the site to its handler when the property is to be set.
    template <typename V>
    void hand(void (CCNodeLoader::*pHandler)(CCNode*, CCNode*, const char*, V, CCBReader*), const PropertySite& site,
              typename std::common_type<V>::type value);
    // One property type's step: its value reader, then its handler (when the property
    // is to be set).
    using PropertyStep = void (*)(CCNodeLoader&, const PropertySite&);
    template <auto Parse, auto Handle>
    static void readAndHand(CCNodeLoader& loader, const PropertySite& site);
    // The step of a property type; null for a type outside the known ones.
    static PropertyStep propertyStep(int type);
};

}  // namespace extension
}  // namespace e2d

// The base handlers: the properties every CCNode has. Integers, floats, flags and
// texts under other names become custom properties for the owner; every other name
// reaching the base is logged as unexpected. Class loaders override a handler for
// their own names and pass the rest here.
#include <cstring>

#include "ccb/CCBValue.h"
#include "ccb/CCNodeLoader.h"
#include "nodes/CCNode.h"

namespace e2d {
namespace extension {

namespace {
// Exact, case-sensitive match; both names must be non-null, as strcmp requires.
bool is(const char* pName, const char* pExpected) { return std::strcmp(pName, pExpected) == 0; }
}  // namespace

void CCNodeLoader::onHandlePropTypePosition(CCNode* pNode, CCNode*, const char* pName, CCPoint pPosition, CCBReader*) {
    // parsePropTypePosition has normally set the position already; this sets it again, and only
    // under the name "position".
    if (is(pName, "position")) pNode->setPosition(pPosition);
    else unexpectedProperty(pName);
}

void CCNodeLoader::onHandlePropTypePoint(CCNode* pNode, CCNode*, const char* pName, CCPoint pPoint, CCBReader*) {
    if (is(pName, "anchorPoint")) pNode->setAnchorPoint(pPoint);
    else unexpectedProperty(pName);
}

void CCNodeLoader::onHandlePropTypeSize(CCNode* pNode, CCNode*, const char* pName, CCSize pSize, CCBReader*) {
    if (is(pName, "contentSize")) pNode->setContentSize(pSize);
    else unexpectedProperty(pName);
}

// Index 0 is the skew on X and index 1 the skew on Y, in the order the pair reader fills them.
void CCNodeLoader::onHandlePropTypeFloatXY(CCNode* pNode, CCNode*, const char* pName, float* pFloatXY, CCBReader*) {
    if (is(pName, "skew")) {
        pNode->setSkewX(pFloatXY[0]);
        pNode->setSkewY(pFloatXY[1]);
    } else {
        unexpectedProperty(pName);
    }
}

// The pair comes from parsePropTypeScaleLock, so for the multiply-resolution type it is already
// multiplied by the resolution scale.
void CCNodeLoader::onHandlePropTypeScaleLock(CCNode* pNode, CCNode*, const char* pName, float* pScaleLock, CCBReader*) {
    if (is(pName, "scale")) {
        pNode->setScaleX(pScaleLock[0]);
        pNode->setScaleY(pScaleLock[1]);
    } else {
        unexpectedProperty(pName);
    }
}

// Three names share the degrees type; any other is logged.
void CCNodeLoader::onHandlePropTypeDegrees(CCNode* pNode, CCNode*, const char* pName, float pDegrees, CCBReader*) {
    if (is(pName, "rotation")) pNode->setRotation(pDegrees);
    else if (is(pName, "rotationX")) pNode->setRotationX(pDegrees);
    else if (is(pName, "rotationY")) pNode->setRotationY(pDegrees);
    else unexpectedProperty(pName);
}

void CCNodeLoader::onHandlePropTypeInteger(CCNode* pNode, CCNode*, const char* pName, int pInteger, CCBReader*) {
    // Only "tag" is a node property; any other integer name, including one a class loader passed
    // on, becomes a custom property instead of being logged.
    if (is(pName, "tag")) pNode->setTag(pInteger);
    else setCustomProperty(pName, CCBValue::create(pInteger));
}

void CCNodeLoader::onHandlePropTypeBool(CCNode* pNode, CCNode*, const char* pName, bool pBool, CCBReader*) {
    // "visible" and "ignoreAnchorPointForPosition" go to the node; any other flag becomes a custom
    // property.
    if (is(pName, "visible")) pNode->setVisible(pBool);
    else if (is(pName, "ignoreAnchorPointForPosition")) pNode->ignoreAnchorPointForPosition(pBool);
    else setCustomProperty(pName, CCBValue::create(pBool));
}

// No float property belongs to a plain node, so every float name reaching the base becomes a
// custom property.
void CCNodeLoader::onHandlePropTypeFloat(CCNode*, CCNode*, const char* pName, float pFloat, CCBReader*) {
    setCustomProperty(pName, CCBValue::create(pFloat));
}

// Every text of this type becomes a custom property as well; texts of the Text type are logged
// further down.
void CCNodeLoader::onHandlePropTypeString(CCNode*, CCNode*, const char* pName, const char* pString, CCBReader*) {
    setCustomProperty(pName, CCBValue::create(pString));
}

// The types below carry no property of a plain node: class loaders claim them.

void CCNodeLoader::onHandlePropTypePointLock(CCNode*, CCNode*, const char* pName, CCPoint, CCBReader*) {
    // The overrides below differ only in value type; each logs its name, so a class loader that
    // passes on a name it did not claim gets the message.
    unexpectedProperty(pName);
}

void CCNodeLoader::onHandlePropTypeFloatScale(CCNode*, CCNode*, const char* pName, float, CCBReader*) {
    unexpectedProperty(pName);
}

void CCNodeLoader::onHandlePropTypeIntegerLabeled(CCNode*, CCNode*, const char* pName, int, CCBReader*) {
    unexpectedProperty(pName);
}

void CCNodeLoader::onHandlePropTypeFloatVar(CCNode*, CCNode*, const char* pName, float*, CCBReader*) {
    unexpectedProperty(pName);
}

void CCNodeLoader::onHandlePropTypeSpriteFrame(CCNode*, CCNode*, const char* pName, CCSpriteFrame*, CCBReader*) {
    unexpectedProperty(pName);
}

void CCNodeLoader::onHandlePropTypeAnimation(CCNode*, CCNode*, const char* pName, CCAnimation*, CCBReader*) {
    unexpectedProperty(pName);
}

void CCNodeLoader::onHandlePropTypeTexture(CCNode*, CCNode*, const char* pName, CCTexture2D*, CCBReader*) {
    unexpectedProperty(pName);
}

// Loaders built on CCNodeLoaderRGBA claim "opacity" for their node class; any byte name that
// reaches here is logged.
void CCNodeLoader::onHandlePropTypeByte(CCNode*, CCNode*, const char* pName, unsigned char, CCBReader*) {
    unexpectedProperty(pName);
}

// Likewise "color" of such loaders; other colour names are logged.
void CCNodeLoader::onHandlePropTypeColor3(CCNode*, CCNode*, const char* pName, ccColor3B, CCBReader*) {
    unexpectedProperty(pName);
}

void CCNodeLoader::onHandlePropTypeColor4FVar(CCNode*, CCNode*, const char* pName, ccColor4F*, CCBReader*) {
    unexpectedProperty(pName);
}

void CCNodeLoader::onHandlePropTypeFlip(CCNode*, CCNode*, const char* pName, bool*, CCBReader*) {
    unexpectedProperty(pName);
}

// The particle loader and the RGBA loaders claim "blendFunc"; any blend name reaching here is
// logged.
void CCNodeLoader::onHandlePropTypeBlendFunc(CCNode*, CCNode*, const char* pName, ccBlendFunc, CCBReader*) {
    unexpectedProperty(pName);
}

void CCNodeLoader::onHandlePropTypeFntFile(CCNode*, CCNode*, const char* pName, const char*, CCBReader*) {
    unexpectedProperty(pName);
}

void CCNodeLoader::onHandlePropTypeText(CCNode*, CCNode*, const char* pName, const char*, CCBReader*) {
    unexpectedProperty(pName);
}

void CCNodeLoader::onHandlePropTypeFontTTF(CCNode*, CCNode*, const char* pName, const char*, CCBReader*) {
    unexpectedProperty(pName);
}

// A block reaches here only when no class loader took its name, including a null one from the
// block reader; it is logged.
void CCNodeLoader::onHandlePropTypeBlock(CCNode*, CCNode*, const char* pName, BlockData*, CCBReader*) {
    unexpectedProperty(pName);
}

void CCNodeLoader::onHandlePropTypeBlockCCControl(CCNode*, CCNode*, const char* pName, BlockCCControlData*,
                                                  CCBReader*) {
    unexpectedProperty(pName);
}

// The nested document's node under a name no class loader claimed is logged as well.
void CCNodeLoader::onHandlePropTypeCCBFile(CCNode*, CCNode*, const char* pName, CCNode*, CCBReader*) {
    unexpectedProperty(pName);
}

}  // namespace extension
}  // namespace e2d

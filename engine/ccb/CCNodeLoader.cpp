#include "ccb/CCNodeLoader.h"
#include "ccb/CCBCast.h"

#include <memory>
#include <type_traits>

#include "base/CCString.h"
#include "ccb/CCBAnimationManager.h"
#include "ccb/CCBFile.h"
#include "ccb/CCBReader.h"
#include "ccb/CCBTypes.h"
#include "nodes/CCNode.h"
#include "platform/CCCommon.h"

namespace e2d {
namespace extension {

namespace {
// True when the list (a node's extra-property names) holds the name.
bool listHolds(CCObject* pList, const char* pName) {
    CCArray* names = dynamic_cast<CCArray*>(pList);
    const unsigned n = names ? names->count() : 0;
    for (unsigned i = 0; i < n; ++i) {
        CCString* s = dynamic_cast<CCString*>(names->objectAtIndex(i));
        if (s && s->m_sString == pName) return true;
    }
    return false;
}

// A document root remembers the names of its extra properties in its user object, so
// that an embedding document may override exactly those.
void rememberExtraProperty(CCNode* pNode, const char* pName) {
    if (!pNode->getUserObject()) pNode->setUserObject(CCArray::create());
    if (CCArray* names = dynamic_cast<CCArray*>(pNode->getUserObject())) names->addObject(CCString::create(pName));
}
}  // namespace

CCNodeLoader::CCNodeLoader() : m_pCustomProperties(new CCDictionary()) {}

CCNodeLoader::~CCNodeLoader() { m_pCustomProperties->release(); }

CCNodeLoader* CCNodeLoader::loader() {
    CCNodeLoader* l = new CCNodeLoader();
    l->autorelease();
    return l;
}

CCNode* CCNodeLoader::loadCCNode(CCNode* pParent, CCBReader* pCCBReader) {
    CCNode* node = createCCNode(pParent, pCCBReader);
    m_pCustomProperties->removeAllObjects();
    return node;
}

CCNode* CCNodeLoader::createCCNode(CCNode* /*pParent*/, CCBReader* /*pCCBReader*/) { return CCNode::create(); }

CCDictionary* CCNodeLoader::getCustomProperties() { return m_pCustomProperties; }

void CCNodeLoader::parseProperties(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader) {
    const unsigned regular = unsigned(pCCBReader->readInt(false));
    const unsigned extra = unsigned(pCCBReader->readInt(false));
    const unsigned long long total = (unsigned long long)regular + extra;
    CCNode* target = pNode;
    CCBFile* placeholder = ccbCast<CCBFile>(target);  // looked at again when the target changes
    for (unsigned long long i = 0; i < total && !pCCBReader->hasFailed(); ++i) {
        const int type = pCCBReader->readInt(false);
        const std::string& name = pCCBReader->readCachedString();
        const unsigned char platform = pCCBReader->readByte();
        if (pCCBReader->hasFailed()) return;
        bool bApply = platform == 0 || platform == 1;
        const bool isExtra = i >= regular;

        if (placeholder) {
            // Extra properties of a placeholder go to the embedded root, and only the
            // names that root offered are set.
            CCNode* embedded = placeholder->getEmbeddedNode();
            if (embedded && isExtra) {
                target = embedded;
                placeholder = ccbCast<CCBFile>(target);
                bApply = bApply && listHolds(embedded->getUserObject(), name.c_str());
            }
        } else if (isExtra && target == pCCBReader->getAnimationManager()->getRootNode()) {
            rememberExtraProperty(target, name.c_str());
        }

        if (!parseProperty(type, target, pParent, name.c_str(), bApply, pCCBReader)) {
            CCLog("Unexpected property type: '%d'!", type);
            pCCBReader->fail("unknown property type %d of property %s", type, name.c_str());
            return;
        }
    }
}

template <typename V>
void CCNodeLoader::hand(void (CCNodeLoader::*pHandler)(CCNode*, CCNode*, const char*, V, CCBReader*),
                        const PropertySite& site, typename std::common_type<V>::type value) {
    if (site.bApply && !site.pReader->hasFailed()) {
        (this->*pHandler)(site.pNode, site.pParent, site.pName, value, site.pReader);
    }
}

bool CCNodeLoader::parseProperty(int type, CCNode* pNode, CCNode* pParent, const char* pName, bool bApply,
                                 CCBReader* r) {
    // Each case reads the whole value (reading has side effects of its own), then hands
    // it over unless the property is not to be set or the data ran out.
    const PropertySite site{pNode, pParent, pName, bApply, r};
    switch (type) {
        case kCCBPropTypePosition:
            hand(&CCNodeLoader::onHandlePropTypePosition, site, parsePropTypePosition(pNode, pParent, r, pName));
            break;
        case kCCBPropTypePoint:
            hand(&CCNodeLoader::onHandlePropTypePoint, site, parsePropTypePoint(pNode, pParent, r));
            break;
        case kCCBPropTypePointLock:
            hand(&CCNodeLoader::onHandlePropTypePointLock, site, parsePropTypePointLock(pNode, pParent, r));
            break;
        case kCCBPropTypeSize:
            hand(&CCNodeLoader::onHandlePropTypeSize, site, parsePropTypeSize(pNode, pParent, r));
            break;
        case kCCBPropTypeScaleLock: {
            std::unique_ptr<float[]> v(parsePropTypeScaleLock(pNode, pParent, r, pName));
            hand(&CCNodeLoader::onHandlePropTypeScaleLock, site, v.get());
            break;
        }
        case kCCBPropTypeFloat:
            hand(&CCNodeLoader::onHandlePropTypeFloat, site, parsePropTypeFloat(pNode, pParent, r));
            break;
        case kCCBPropTypeDegrees:
            hand(&CCNodeLoader::onHandlePropTypeDegrees, site, parsePropTypeDegrees(pNode, pParent, r, pName));
            break;
        case kCCBPropTypeFloatScale:
            hand(&CCNodeLoader::onHandlePropTypeFloatScale, site, parsePropTypeFloatScale(pNode, pParent, r));
            break;
        case kCCBPropTypeInteger:
            hand(&CCNodeLoader::onHandlePropTypeInteger, site, parsePropTypeInteger(pNode, pParent, r));
            break;
        case kCCBPropTypeIntegerLabeled:
            hand(&CCNodeLoader::onHandlePropTypeIntegerLabeled, site, parsePropTypeIntegerLabeled(pNode, pParent, r));
            break;
        case kCCBPropTypeFloatVar: {
            std::unique_ptr<float[]> v(parsePropTypeFloatVar(pNode, pParent, r));
            hand(&CCNodeLoader::onHandlePropTypeFloatVar, site, v.get());
            break;
        }
        case kCCBPropTypeFloatXY: {
            std::unique_ptr<float[]> v(parsePropTypeFloatXY(pNode, pParent, r));
            hand(&CCNodeLoader::onHandlePropTypeFloatXY, site, v.get());
            break;
        }
        case kCCBPropTypeCheck:
            hand(&CCNodeLoader::onHandlePropTypeBool, site, parsePropTypeBool(pNode, pParent, r, pName));
            break;
        case kCCBPropTypeSpriteFrame:
            hand(&CCNodeLoader::onHandlePropTypeSpriteFrame, site, parsePropTypeSpriteFrame(pNode, pParent, r, pName));
            break;
        case kCCBPropTypeAnimation:
            hand(&CCNodeLoader::onHandlePropTypeAnimation, site, parsePropTypeAnimation(pNode, pParent, r));
            break;
        case kCCBPropTypeTexture:
            hand(&CCNodeLoader::onHandlePropTypeTexture, site, parsePropTypeTexture(pNode, pParent, r));
            break;
        case kCCBPropTypeByte:
            hand(&CCNodeLoader::onHandlePropTypeByte, site, parsePropTypeByte(pNode, pParent, r, pName));
            break;
        case kCCBPropTypeColor3:
            hand(&CCNodeLoader::onHandlePropTypeColor3, site, parsePropTypeColor3(pNode, pParent, r, pName));
            break;
        case kCCBPropTypeColor4FVar: {
            std::unique_ptr<ccColor4F[]> v(parsePropTypeColor4FVar(pNode, pParent, r));
            hand(&CCNodeLoader::onHandlePropTypeColor4FVar, site, v.get());
            break;
        }
        case kCCBPropTypeFlip: {
            std::unique_ptr<bool[]> v(parsePropTypeFlip(pNode, pParent, r));
            hand(&CCNodeLoader::onHandlePropTypeFlip, site, v.get());
            break;
        }
        case kCCBPropTypeBlendmode:
            hand(&CCNodeLoader::onHandlePropTypeBlendFunc, site, parsePropTypeBlendFunc(pNode, pParent, r));
            break;
        case kCCBPropTypeFntFile:
            hand(&CCNodeLoader::onHandlePropTypeFntFile, site, parsePropTypeFntFile(pNode, pParent, r).c_str());
            break;
        case kCCBPropTypeString:
            hand(&CCNodeLoader::onHandlePropTypeString, site, parsePropTypeString(pNode, pParent, r).c_str());
            break;
        case kCCBPropTypeText:
            hand(&CCNodeLoader::onHandlePropTypeText, site, parsePropTypeText(pNode, pParent, r).c_str());
            break;
        case kCCBPropTypeFontTTF:
            hand(&CCNodeLoader::onHandlePropTypeFontTTF, site, parsePropTypeFontTTF(pNode, pParent, r).c_str());
            break;
        case kCCBPropTypeBlock: {
            std::unique_ptr<BlockData> v(parsePropTypeBlock(pNode, pParent, r));
            hand(&CCNodeLoader::onHandlePropTypeBlock, site, v.get());
            break;
        }
        case kCCBPropTypeBlockCCControl: {
            // A control callback that did not resolve is not handed over.
            std::unique_ptr<BlockCCControlData> v(parsePropTypeBlockCCControl(pNode, pParent, r));
            if (v) hand(&CCNodeLoader::onHandlePropTypeBlockCCControl, site, v.get());
            break;
        }
        case kCCBPropTypeCCBFile:
            hand(&CCNodeLoader::onHandlePropTypeCCBFile, site, parsePropTypeCCBFile(pNode, pParent, r));
            break;
        default: return false;
    }
    return true;
}

bool CCNodeLoader::isAnimated(CCBReader* pCCBReader, const char* pPropertyName) {
    const std::set<std::string>* animated = pCCBReader->getAnimatedProperties();
    if (!animated || !pPropertyName) return false;
    // A record animates a few properties: looked at one by one, without a key string.
    for (const std::string& name : *animated) {
        if (name == pPropertyName) return true;
    }
    return false;
}

void CCNodeLoader::recordBaseValue(CCBReader* pCCBReader, CCNode* pNode, const char* pPropertyName,
                                   const CCBAnimatedValue& value) {
    if (!pCCBReader->hasFailed() && isAnimated(pCCBReader, pPropertyName)) {
        pCCBReader->getAnimationManager()->setBaseValue(value, pNode, pPropertyName);
    }
}

void CCNodeLoader::unexpectedProperty(const char* pPropertyName) { CCLog("Unexpected property: '%s'!", pPropertyName); }

void CCNodeLoader::setCustomProperty(const char* pPropertyName, CCObject* pValue) {
    m_pCustomProperties->setObject(pValue, pPropertyName);
}

}  // namespace extension
}  // namespace e2d

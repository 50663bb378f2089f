// CCNodeLoader: making a record's node and reading its property list, each value
// read by the reader of its type and handed to the handler of that type.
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
        int type = 0;
        const std::string* pName = nullptr;
        unsigned char platform = 0;
        pCCBReader->readPropertyHead(&type, &pName, &platform);
        if (pCCBReader->hasFailed()) return;
        const std::string& name = *pName;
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

        const PropertyStep step = propertyStep(type);
        if (!step) {
            CCLog("Unexpected property type: '%d'!", type);
            pCCBReader->fail("unknown property type %d of property %s", type, name.c_str());
            return;
        }
        step(*this, PropertySite{target, pParent, name.c_str(), bApply, pCCBReader});
    }
}

template <typename V>
void CCNodeLoader::hand(void (CCNodeLoader::*pHandler)(CCNode*, CCNode*, const char*, V, CCBReader*),
                        const PropertySite& site, typename std::common_type<V>::type value) {
    if (site.bApply && !site.pReader->hasFailed()) {
        (this->*pHandler)(site.pNode, site.pParent, site.pName, value, site.pReader);
    }
}

namespace {
// How a reader's result is held while it is handed over: the arrays and blocks a reader
// makes are the caller's to free; texts go to the handlers as C strings; engine objects
// and plain values pass as they are.
enum class Held { AsIs, Array, Block, BlockIfAny };
template <class T>
constexpr Held kHeld = Held::AsIs;
template <>
constexpr Held kHeld<float*> = Held::Array;
template <>
constexpr Held kHeld<bool*> = Held::Array;
template <>
constexpr Held kHeld<ccColor4F*> = Held::Array;
template <>
constexpr Held kHeld<BlockData*> = Held::Block;
// A control callback that did not resolve is not handed over.
template <>
constexpr Held kHeld<BlockCCControlData*> = Held::BlockIfAny;
}  // namespace

template <auto Parse, auto Handle>
void CCNodeLoader::readAndHand(CCNodeLoader& loader, const PropertySite& site) {
    // The whole value is read first (reading has side effects of its own); it is handed
    // over unless the property is not to be set or the data ran out.
    auto value = [&] {
        if constexpr (std::is_invocable_v<decltype(Parse), CCNodeLoader&, CCNode*, CCNode*, CCBReader*, const char*>)
            return (loader.*Parse)(site.pNode, site.pParent, site.pReader, site.pName);
        else
            return (loader.*Parse)(site.pNode, site.pParent, site.pReader);
    }();
    using V = decltype(value);
    if constexpr (std::is_same_v<V, std::string>) {
        loader.hand(Handle, site, value.c_str());
    } else if constexpr (kHeld<V> == Held::Array) {
        std::unique_ptr<std::remove_pointer_t<V>[]> held(value);
        loader.hand(Handle, site, held.get());
    } else if constexpr (kHeld<V> == Held::AsIs) {
        loader.hand(Handle, site, value);
    } else {
        std::unique_ptr<std::remove_pointer_t<V>> held(value);
        if (held || kHeld<V> == Held::Block) loader.hand(Handle, site, held.get());
    }
}

CCNodeLoader::PropertyStep CCNodeLoader::propertyStep(int type) {
    using L = CCNodeLoader;
    // By property type, in the order of the type codes.
    static const PropertyStep kSteps[] = {
        &readAndHand<&L::parsePropTypePosition, &L::onHandlePropTypePosition>,
        &readAndHand<&L::parsePropTypeSize, &L::onHandlePropTypeSize>,
        &readAndHand<&L::parsePropTypePoint, &L::onHandlePropTypePoint>,
        &readAndHand<&L::parsePropTypePointLock, &L::onHandlePropTypePointLock>,
        &readAndHand<&L::parsePropTypeScaleLock, &L::onHandlePropTypeScaleLock>,
        &readAndHand<&L::parsePropTypeDegrees, &L::onHandlePropTypeDegrees>,
        &readAndHand<&L::parsePropTypeInteger, &L::onHandlePropTypeInteger>,
        &readAndHand<&L::parsePropTypeFloat, &L::onHandlePropTypeFloat>,
        &readAndHand<&L::parsePropTypeFloatVar, &L::onHandlePropTypeFloatVar>,
        &readAndHand<&L::parsePropTypeBool, &L::onHandlePropTypeBool>,
        &readAndHand<&L::parsePropTypeSpriteFrame, &L::onHandlePropTypeSpriteFrame>,
        &readAndHand<&L::parsePropTypeTexture, &L::onHandlePropTypeTexture>,
        &readAndHand<&L::parsePropTypeByte, &L::onHandlePropTypeByte>,
        &readAndHand<&L::parsePropTypeColor3, &L::onHandlePropTypeColor3>,
        &readAndHand<&L::parsePropTypeColor4FVar, &L::onHandlePropTypeColor4FVar>,
        &readAndHand<&L::parsePropTypeFlip, &L::onHandlePropTypeFlip>,
        &readAndHand<&L::parsePropTypeBlendFunc, &L::onHandlePropTypeBlendFunc>,
        &readAndHand<&L::parsePropTypeFntFile, &L::onHandlePropTypeFntFile>,
        &readAndHand<&L::parsePropTypeText, &L::onHandlePropTypeText>,
        &readAndHand<&L::parsePropTypeFontTTF, &L::onHandlePropTypeFontTTF>,
        &readAndHand<&L::parsePropTypeIntegerLabeled, &L::onHandlePropTypeIntegerLabeled>,
        &readAndHand<&L::parsePropTypeBlock, &L::onHandlePropTypeBlock>,
        &readAndHand<&L::parsePropTypeAnimation, &L::onHandlePropTypeAnimation>,
        &readAndHand<&L::parsePropTypeCCBFile, &L::onHandlePropTypeCCBFile>,
        &readAndHand<&L::parsePropTypeString, &L::onHandlePropTypeString>,
        &readAndHand<&L::parsePropTypeBlockCCControl, &L::onHandlePropTypeBlockCCControl>,
        &readAndHand<&L::parsePropTypeFloatScale, &L::onHandlePropTypeFloatScale>,
        &readAndHand<&L::parsePropTypeFloatXY, &L::onHandlePropTypeFloatXY>,
    };
    static_assert(sizeof(kSteps) / sizeof(kSteps[0]) == kCCBPropTypeFloatXY + 1, "a step for every property type");
    if (type < 0 || type > kCCBPropTypeFloatXY) return nullptr;
    return kSteps[type];
}

void CCNodeLoader::unexpectedProperty(const char* pPropertyName) { CCLog("Unexpected property: '%s'!", pPropertyName); }

void CCNodeLoader::setCustomProperty(const char* pPropertyName, CCObject* pValue) {
    m_pCustomProperties->setObject(pValue, pPropertyName);
}

}  // namespace extension
}  // namespace e2d

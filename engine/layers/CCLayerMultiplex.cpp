// The multiplex: a list of layers, one shown as the child at a time.
#include "layers/CCLayerMultiplex.h"

#include <cstdarg>

#include "base/CCArray.h"
#include "platform/CCCommon.h"
#include "sprites/ccCreate.h"

namespace e2d {

CCLayerMultiplex::CCLayerMultiplex() : m_nEnabledLayer(0) {}

// Slots emptied by switchToAndReleaseMe hold null and are skipped; every other entry was retained
// by addLayer.
CCLayerMultiplex::~CCLayerMultiplex() {
    for (CCLayer* pLayer : m_vecLayers) {
        if (pLayer) pLayer->release();
    }
}

CCLayerMultiplex* CCLayerMultiplex::create() {
    CCLog("CCLayerMultiplex::create: a multiplex needs at least one layer");
    return nullptr;
}

// Reads arguments until a null pointer, so the call must end with nullptr; a null first argument
// leaves the list empty and initWithLayers refuses it.
CCLayerMultiplex* CCLayerMultiplex::create(CCLayer* layer, ...) {
    std::vector<CCLayer*> layers;
    va_list args;
    va_start(args, layer);
    for (CCLayer* p = layer; p != nullptr; p = va_arg(args, CCLayer*)) layers.push_back(p);
    va_end(args);
    return ccCreateWith<CCLayerMultiplex>([&](CCLayerMultiplex* p) { return p->initWithLayers(layers); });
}

CCLayerMultiplex* CCLayerMultiplex::createWithLayer(CCLayer* layer) { return create(layer, nullptr); }

// Objects that are not layers are dropped, so an array holding none leaves the list empty and the
// init refuses it.
CCLayerMultiplex* CCLayerMultiplex::createWithArray(CCArray* arrayOfLayers) {
    std::vector<CCLayer*> layers;
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(arrayOfLayers, pObj) {
        if (CCLayer* pLayer = dynamic_cast<CCLayer*>(pObj)) layers.push_back(pLayer);
    }
    return ccCreateWith<CCLayerMultiplex>([&](CCLayerMultiplex* p) { return p->initWithLayers(layers); });
}

bool CCLayerMultiplex::initWithLayers(const std::vector<CCLayer*>& layers) {
    if (!CCLayer::init()) return false;
    if (layers.empty()) {
        CCLog("CCLayerMultiplex: a multiplex needs at least one layer");
        return false;
    }
    // Every layer is retained into the list; only index 0 becomes a child.
    for (CCLayer* pLayer : layers) addLayer(pLayer);
    m_nEnabledLayer = 0;
    addChild(m_vecLayers[0]);
    return true;
}

void CCLayerMultiplex::addLayer(CCLayer* layer) {
    if (layer == nullptr) return;
    layer->retain();
    m_vecLayers.push_back(layer);
}

bool CCLayerMultiplex::canSwitchTo(unsigned int n, const char* pszCaller) const {
    if (n < m_vecLayers.size() && m_vecLayers[n] != nullptr) return true;
    CCLog("CCLayerMultiplex::%s: no layer at index %u (%u layers)", pszCaller, n,
          static_cast<unsigned int>(m_vecLayers.size()));
    return false;
}

// No range check here: callers pass only an index that canSwitchTo accepted.
void CCLayerMultiplex::show(unsigned int n) {
    m_nEnabledLayer = n;
    addChild(m_vecLayers[n]);
}

void CCLayerMultiplex::switchTo(unsigned int n) {
    if (!canSwitchTo(n, "switchTo")) return;
    if (m_nEnabledLayer < m_vecLayers.size() && m_vecLayers[m_nEnabledLayer]) {
        // The removed layer stays retained by the list, so it can be shown again later.
        removeChild(m_vecLayers[m_nEnabledLayer], true);
    }
    show(n);
}

void CCLayerMultiplex::switchToAndReleaseMe(unsigned int n) {
    if (!canSwitchTo(n, "switchToAndReleaseMe")) return;
    // Releasing the shown layer and then showing it again would add a layer the list no longer
    // owns, so this index is refused.
    if (n == m_nEnabledLayer) {
        CCLog("CCLayerMultiplex::switchToAndReleaseMe: layer %u is the one shown", n);
        return;
    }
    if (m_nEnabledLayer < m_vecLayers.size() && m_vecLayers[m_nEnabledLayer]) {
        CCLayer* pOld = m_vecLayers[m_nEnabledLayer];
        removeChild(pOld, true);
        // The slot is nulled before the release so it never points at a freed layer; canSwitchTo
        // then refuses that index for good.
        m_vecLayers[m_nEnabledLayer] = nullptr;
        pOld->release();
    }
    show(n);
}

}  // namespace e2d

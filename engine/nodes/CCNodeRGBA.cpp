// CCNodeRGBA: the colour and opacity cascade. Displayed = real x parent / 255,
// computed in double precision and truncated.
#include "nodes/CCNodeRGBA.h"

#include "base/CCArray.h"

namespace e2d {

namespace {

unsigned char scaleChannel(unsigned char parent, unsigned char real) {
    return static_cast<unsigned char>(parent * static_cast<double>(real) / 255.0);
}

}  // namespace

CCNodeRGBA::CCNodeRGBA()
    : _displayedOpacity(255),
      _realOpacity(255),
      _displayedColor(ccWHITE),
      _realColor(ccWHITE),
      _cascadeColorEnabled(false),
      _cascadeOpacityEnabled(false) {}

CCNodeRGBA* CCNodeRGBA::create() { return ccCreateInitialised<CCNodeRGBA>(); }

bool CCNodeRGBA::init() {
    _displayedOpacity = _realOpacity = 255;
    _displayedColor = _realColor = ccWHITE;
    _cascadeOpacityEnabled = _cascadeColorEnabled = false;
    return true;
}

void CCNodeRGBA::setOpacity(unsigned char opacity) {
    _displayedOpacity = _realOpacity = opacity;
    if (!_cascadeOpacityEnabled) return;
    unsigned char parentOpacity = 255;
    CCRGBAProtocol* pParent = dynamic_cast<CCRGBAProtocol*>(m_pParent);
    if (pParent && pParent->isCascadeOpacityEnabled()) parentOpacity = pParent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void CCNodeRGBA::updateDisplayedOpacity(unsigned char parentOpacity) {
    _displayedOpacity = scaleChannel(parentOpacity, _realOpacity);
    if (!_cascadeOpacityEnabled) return;
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(m_pChildren, pObj) {
        if (CCRGBAProtocol* pItem = dynamic_cast<CCRGBAProtocol*>(pObj))
            pItem->updateDisplayedOpacity(_displayedOpacity);
    }
}

void CCNodeRGBA::setColor(const ccColor3B& color) {
    _displayedColor = _realColor = color;
    if (!_cascadeColorEnabled) return;
    ccColor3B parentColor = ccWHITE;
    CCRGBAProtocol* pParent = dynamic_cast<CCRGBAProtocol*>(m_pParent);
    if (pParent && pParent->isCascadeColorEnabled()) parentColor = pParent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void CCNodeRGBA::updateDisplayedColor(const ccColor3B& parentColor) {
    _displayedColor.r = scaleChannel(parentColor.r, _realColor.r);
    _displayedColor.g = scaleChannel(parentColor.g, _realColor.g);
    _displayedColor.b = scaleChannel(parentColor.b, _realColor.b);
    if (!_cascadeColorEnabled) return;
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(m_pChildren, pObj) {
        if (CCRGBAProtocol* pItem = dynamic_cast<CCRGBAProtocol*>(pObj)) pItem->updateDisplayedColor(_displayedColor);
    }
}

}  // namespace e2d

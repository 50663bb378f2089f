// CCNodeRGBA: the colour and opacity cascade. Displayed = real x parent / 255,
// computed in double precision and truncated.
#include "nodes/CCNodeRGBA.h"

#include "nodes/ccRGBACascade.h"

namespace e2d {

CCNodeRGBA::CCNodeRGBA()
    : _displayedOpacity(255),
      _realOpacity(255),
      _displayedColor(ccWHITE),
      _realColor(ccWHITE),
      _cascadeColorEnabled(false),
      _cascadeOpacityEnabled(false) {}

CCNodeRGBA* CCNodeRGBA::create() { return ccCreateInitialised<CCNodeRGBA>(); }

// Resets the same defaults as the constructor, so a node initialised again is opaque white with
// cascading off.
bool CCNodeRGBA::init() {
    _displayedOpacity = _realOpacity = 255;
    _displayedColor = _realColor = ccWHITE;
    _cascadeOpacityEnabled = _cascadeColorEnabled = false;
    return true;
}

// The displayed value starts as the real one; only with cascading on is it rescaled by the
// parent's cascaded opacity and passed on to the children, e.g. 128 under a parent displaying 128
// shows 64.
void CCNodeRGBA::setOpacity(unsigned char opacity) {
    _displayedOpacity = _realOpacity = opacity;
    if (_cascadeOpacityEnabled) updateDisplayedOpacity(ccParentCascadedOpacity(m_pParent));
}

// Recomputes the displayed opacity whether or not this node cascades; only the passing on to the
// children depends on the flag.
void CCNodeRGBA::updateDisplayedOpacity(unsigned char parentOpacity) {
    _displayedOpacity = ccCascadedChannel(_realOpacity, parentOpacity);
    if (_cascadeOpacityEnabled) ccPassOpacityToChildren(m_pChildren, _displayedOpacity);
}

void CCNodeRGBA::setColor(const ccColor3B& color) {
    _displayedColor = _realColor = color;
    if (_cascadeColorEnabled) updateDisplayedColor(ccParentCascadedColor(m_pParent));
}

// Same rule per channel: always recomputed, passed on only when colour cascades.
void CCNodeRGBA::updateDisplayedColor(const ccColor3B& parentColor) {
    _displayedColor = ccCascadedColor(_realColor, parentColor);
    if (_cascadeColorEnabled) ccPassColorToChildren(m_pChildren, _displayedColor);
}

}  // namespace e2d

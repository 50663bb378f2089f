// The pieces of the colour and opacity cascade that every coloured node shares:
// displayed = real x parent / 255 (double precision, truncated), the value a node
// takes from its parent, and the hand-on to the children.
#pragma once

#include "base/ccTypes.h"

namespace e2d {

class CCArray;
class CCNode;

// real x parent / 255, truncated.
unsigned char ccCascadedChannel(unsigned char real, unsigned char parent);
// ccCascadedChannel on each of r, g, b.
ccColor3B ccCascadedColor(const ccColor3B& real, const ccColor3B& parent);

// The parent's displayed opacity when the parent cascades its opacity; 255 otherwise
// (also for no parent or one without colour and opacity).
unsigned char ccParentCascadedOpacity(CCNode* pParent);
// The parent's displayed colour when the parent cascades its colour; white otherwise.
ccColor3B ccParentCascadedColor(CCNode* pParent);

// Calls updateDisplayedOpacity / updateDisplayedColor on every child that has
// colour and opacity.
void ccPassOpacityToChildren(CCArray* pChildren, unsigned char displayedOpacity);
void ccPassColorToChildren(CCArray* pChildren, const ccColor3B& displayedColor);

}  // namespace e2d

// CCRGBAProtocol: the colour and opacity interface of coloured nodes, reached on a
// node by a run-time type test.
#pragma once

#include "base/ccTypes.h"

namespace e2d {

class CCRGBAProtocol {
public:
    virtual ~CCRGBAProtocol() {}

    // The node's own colour; the displayed one follows.
    virtual void setColor(const ccColor3B& color) = 0;
    virtual const ccColor3B& getColor() = 0;
    // The colour drawn: the own colour times the parent's displayed colour / 255.
    virtual const ccColor3B& getDisplayedColor() = 0;
    virtual unsigned char getDisplayedOpacity() = 0;
    virtual unsigned char getOpacity() = 0;
    virtual void setOpacity(unsigned char opacity) = 0;
    virtual void setOpacityModifyRGB(bool bValue) = 0;
    virtual bool isOpacityModifyRGB() = 0;
    virtual bool isCascadeColorEnabled() = 0;
    virtual void setCascadeColorEnabled(bool cascadeColorEnabled) = 0;
    // Recomputes the displayed colour from the parent's and passes it on when cascading.
    virtual void updateDisplayedColor(const ccColor3B& color) = 0;
    virtual bool isCascadeOpacityEnabled() = 0;
    virtual void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) = 0;
    // Recomputes the displayed opacity from the parent's and passes it on when cascading.
    virtual void updateDisplayedOpacity(unsigned char opacity) = 0;
};

}  // namespace e2d

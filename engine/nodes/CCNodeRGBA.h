// CCNodeRGBA: a node with a colour and an opacity of its own and the displayed
// values derived from its parent's when cascading is on.
#pragma once

#include "nodes/CCNode.h"
#include "nodes/CCRGBAProtocol.h"

namespace e2d {

class CCNodeRGBA : public CCNode, public CCRGBAProtocol {
public:
    CCNodeRGBA();

    // Autoreleased.
    static CCNodeRGBA* create();
    // Opaque white, cascading off.
    bool init() override;

    unsigned char getOpacity() override { return _realOpacity; }
    unsigned char getDisplayedOpacity() override { return _displayedOpacity; }
    void setOpacity(unsigned char opacity) override;
    void updateDisplayedOpacity(unsigned char parentOpacity) override;
    bool isCascadeOpacityEnabled() override { return _cascadeOpacityEnabled; }
    void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) override {
        _cascadeOpacityEnabled = cascadeOpacityEnabled;
    }

    const ccColor3B& getColor() override { return _realColor; }
    const ccColor3B& getDisplayedColor() override { return _displayedColor; }
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    bool isCascadeColorEnabled() override { return _cascadeColorEnabled; }
    void setCascadeColorEnabled(bool cascadeColorEnabled) override { _cascadeColorEnabled = cascadeColorEnabled; }

    // Does nothing; always false.
    void setOpacityModifyRGB(bool bValue) override {}
    bool isOpacityModifyRGB() override { return false; }

protected:
    unsigned char _displayedOpacity;
    unsigned char _realOpacity;
    ccColor3B _displayedColor;
    ccColor3B _realColor;
    bool _cascadeColorEnabled;
    bool _cascadeOpacityEnabled;
};

}  // namespace e2d

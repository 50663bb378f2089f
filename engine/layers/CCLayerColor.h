// CCLayerColor: a rectangle of one colour drawn as a strip of four coloured
// vertices; CCLayerGradient: the corner colours interpolated between a start and
// an end colour along a direction.
#pragma once

#include "layers/CCLayer.h"
#include "sprites/CCProtocols.h"

namespace e2d {

class CCLayerColor : public CCLayerRGBA, public CCBlendProtocol {
public:
    CCLayerColor();

    // Autoreleased. No arguments: transparent black over the window.
    static CCLayerColor* create();
    static CCLayerColor* create(const ccColor4B& color, float width, float height);
    // Over the window size.
    static CCLayerColor* create(const ccColor4B& color);

    bool init() override;
    // Always succeeds.
    virtual bool initWithColor(const ccColor4B& color, float width, float height);
    virtual bool initWithColor(const ccColor4B& color);

    // Keeps the other dimension.
    virtual void changeWidthAndHeight(float w, float h);
    virtual void changeWidth(float w);
    virtual void changeHeight(float h);

    ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }
    // Moves the far corners.
    void setContentSize(const CCSize& size) override;
    void setColor(const ccColor3B& color) override;
    void setOpacity(unsigned char opacity) override;
    void draw() override;

    // The corners (0,0), (w,0), (0,h), (w,h) and their colours, for inspection.
    const ccVertex2F* getSquareVertices() const { return m_pSquareVertices; }
    const ccColor4F* getSquareColors() const { return m_pSquareColors; }

protected:
    // Every corner takes the displayed colour and opacity.
    virtual void updateColor();
    // The strip would change no pixel, depth or stencil value.
    bool drawsNothing() const;

    ccVertex2F m_pSquareVertices[4];
    ccColor4F m_pSquareColors[4];
    ccBlendFunc m_tBlendFunc;
};

class CCLayerGradient : public CCLayerColor {
public:
    CCLayerGradient();

    // Autoreleased. No arguments: opaque black to opaque black.
    static CCLayerGradient* create();
    // Along (0, -1).
    static CCLayerGradient* create(const ccColor4B& start, const ccColor4B& end);
    static CCLayerGradient* create(const ccColor4B& start, const ccColor4B& end, const CCPoint& v);

    bool init() override;
    virtual bool initWithColor(const ccColor4B& start, const ccColor4B& end);
    virtual bool initWithColor(const ccColor4B& start, const ccColor4B& end, const CCPoint& v);
    using CCLayerColor::initWithColor;

    // Each setter stores its value and recomputes the corners.
    void setStartColor(const ccColor3B& color) { setColor(color); }
    const ccColor3B& getStartColor() { return _realColor; }
    void setEndColor(const ccColor3B& color);
    const ccColor3B& getEndColor() const { return m_endColor; }
    void setStartOpacity(unsigned char o);
    unsigned char getStartOpacity() const { return m_cStartOpacity; }
    void setEndOpacity(unsigned char o);
    unsigned char getEndOpacity() const { return m_cEndOpacity; }
    // A vector with a component that is not a finite number is refused with a log
    // line (an initialiser given one keeps the default, straight down).
    void setVector(const CCPoint& var);
    const CCPoint& getVector() const { return m_AlongVector; }
    void setCompressedInterpolation(bool compress);
    bool isCompressedInterpolation() const { return m_bCompressedInterpolation; }

protected:
    void updateColor() override;
    // Whether both components are finite; a log line naming the call when not.
    static bool isUsableVector(const CCPoint& v, const char* call);

    ccColor3B m_endColor;
    unsigned char m_cStartOpacity;
    unsigned char m_cEndOpacity;
    CCPoint m_AlongVector;
    bool m_bCompressedInterpolation;
};

}  // namespace e2d

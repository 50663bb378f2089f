// CCControlSwitchSprite: the picture of a switch. A strip of the on image, the
// thumb and the off image (with optional labels) slides behind a mask: the strip is
// rendered into a texture wide enough for the whole travel, and the part of it the
// slider puts under the mask is drawn through a shader that keeps only what lies
// under the mask's opaque pixels. A move of the slider picks another part; the
// strip is rendered again by a layout, or when a part or the travel changed.
#pragma once

#include "actions/CCActionTween.h"
#include "sprites/CCSprite.h"

namespace e2d {

class CCLabelTTF;
class CCRenderTexture;
class CCTexture2D;

namespace extension {

class CCControlSwitchSprite : public CCSprite, public CCActionTweenDelegate {
public:
    CCControlSwitchSprite();
    // Releases the on, off and thumb sprites, the labels, the mask texture and the
    // strip's render texture.
    ~CCControlSwitchSprite() override;

    // Over the mask's texture, strip at the on end, the thumb as a child, the
    // masking shader; labels may be null. False when a sprite is null, the
    // shader cannot be made or the strip cannot be rendered.
    bool initWithMaskSprite(CCSprite* maskSprite, CCSprite* onSprite, CCSprite* offSprite, CCSprite* thumbSprite,
                            CCLabelTTF* onLabel, CCLabelTTF* offLabel);

    // Held between the off and the on position; the strip's parts follow and the
    // sprite shows the strip from there.
    virtual void setSliderXPosition(float sliderXPosition);
    virtual float getSliderXPosition() const { return m_fSliderXPosition; }
    virtual float getOnPosition() const { return m_fOnPosition; }
    virtual void setOnPosition(float position) {
        m_fOnPosition = position;
        m_bStripStale = true;
    }
    virtual float getOffPosition() const { return m_fOffPosition; }
    virtual void setOffPosition(float position) {
        m_fOffPosition = position;
        m_bStripStale = true;
    }
    virtual CCTexture2D* getMaskTexture() const { return m_pMaskTexture; }
    virtual void setMaskTexture(CCTexture2D* texture);
    virtual GLint getTextureLocation() const { return m_nTextureLocation; }
    virtual void setTextureLocation(GLint location) { m_nTextureLocation = location; }
    virtual GLint getMaskLocation() const { return m_nMaskLocation; }
    virtual void setMaskLocation(GLint location) { m_nMaskLocation = location; }
    virtual CCSprite* getOnSprite() const { return m_pOnSprite; }
    virtual void setOnSprite(CCSprite* sprite);
    virtual CCSprite* getOffSprite() const { return m_pOffSprite; }
    virtual void setOffSprite(CCSprite* sprite);
    virtual CCSprite* getThumbSprite() const { return m_pThumbSprite; }
    virtual void setThumbSprite(CCSprite* sprite);
    virtual CCLabelTTF* getOnLabel() const { return m_pOnLabel; }
    virtual void setOnLabel(CCLabelTTF* label);
    virtual CCLabelTTF* getOffLabel() const { return m_pOffLabel; }
    virtual void setOffLabel(CCLabelTTF* label);

    // The strip's texture on unit 0 and the mask on unit 1 through the mask shader.
    void draw() override;
    // Any key moves the strip.
    void updateTweenAction(float value, const char* key) override;

    // Places the strip's parts at the slider position and renders them into the
    // texture the sprite shows.
    void needsLayout();

protected:
    // The strip's program, its uniforms looked up; false when it does not compile
    // or link.
    bool makeMaskProgram();
    // The on and off images, the thumb and the labels placed for the slider position.
    void placeParts();
    // The on and off sprites and the labels drawn into the strip's texture, as high
    // as the mask and wider by the travel (made on the first layout and kept while
    // the size holds); then shown from the slider position.
    void renderStrip();
    // Whether the strip's texture, as last rendered, holds the part shown at a
    // slider position.
    bool stripReaches(float sliderXPosition) const;
    // The sprite's texture rectangle on the part of the strip under the mask at the
    // slider position, and the mask's coordinates over it.
    void showStrip();

    float m_fSliderXPosition;
    float m_fOnPosition;
    float m_fOffPosition;
    CCTexture2D* m_pMaskTexture;  // retained
    GLint m_nTextureLocation;
    GLint m_nMaskLocation;
    CCSprite* m_pOnSprite;     // retained
    CCSprite* m_pOffSprite;    // retained
    CCSprite* m_pThumbSprite;  // retained
    CCLabelTTF* m_pOnLabel;    // retained, may be null
    CCLabelTTF* m_pOffLabel;   // retained, may be null
    CCRenderTexture* m_pStrip;  // retained; its texture is the sprite's
    float m_fStripFrom;         // the slider position shown by the texture's left edge
    float m_fStripSpan;         // how far left of that the texture reaches
    bool m_bStripStale;         // a part or the travel changed since the rendering
    GLint m_nMaskOffsetLocation;
    GLint m_nMaskScaleLocation;
    ccTex2F m_tMaskOffset;  // the mask's coordinates: (strip coordinates - offset) * scale
    ccTex2F m_tMaskScale;
};

}  // namespace extension
}  // namespace e2d

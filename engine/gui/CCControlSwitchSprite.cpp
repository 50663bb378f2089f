// CCControlSwitchSprite: the strip of on image, thumb and off image slid behind the
// mask, rendered into a texture over the whole travel and drawn, from the slider
// position, through the mask shader.
#include "gui/CCControlSwitchSprite.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "gl/CCGLProgram.h"
#include "gl/ccGLStateCache.h"
#include "gl/ccShaders.h"
#include "gui/ccRetained.h"
#include "kmmath/kmGLMatrix.h"
#include "labels/CCLabelTTF.h"
#include "misc/CCRenderTexture.h"
#include "platform/CCCommon.h"
#include "textures/CCTexture2D.h"

namespace e2d {
namespace extension {

// The strip starts stale, so the first slider move renders it. The mask offset 0,0 and scale 1,1
// hold until showStrip computes them, and the uniform locations stay -1 until makeMaskProgram
// reads them.
CCControlSwitchSprite::CCControlSwitchSprite()
    : m_fSliderXPosition(0),
      m_fOnPosition(0),
      m_fOffPosition(0),
      m_pMaskTexture(nullptr),
      m_nTextureLocation(-1),
      m_nMaskLocation(-1),
      m_pOnSprite(nullptr),
      m_pOffSprite(nullptr),
      m_pThumbSprite(nullptr),
      m_pOnLabel(nullptr),
      m_pOffLabel(nullptr),
      m_pStrip(nullptr),
      m_fStripFrom(0),
      m_fStripSpan(0),
      m_bStripStale(true),
      m_nMaskOffsetLocation(-1),
      m_nMaskScaleLocation(-1),
      m_tMaskOffset(tex2(0, 0)),
      m_tMaskScale(tex2(1, 1)) {}

CCControlSwitchSprite::~CCControlSwitchSprite() {
    CC_SAFE_RELEASE(m_pOnSprite);
    CC_SAFE_RELEASE(m_pOffSprite);
    CC_SAFE_RELEASE(m_pThumbSprite);
    CC_SAFE_RELEASE(m_pOnLabel);
    CC_SAFE_RELEASE(m_pOffLabel);
    CC_SAFE_RELEASE(m_pMaskTexture);
    CC_SAFE_RELEASE(m_pStrip);
}

bool CCControlSwitchSprite::initWithMaskSprite(CCSprite* maskSprite, CCSprite* onSprite, CCSprite* offSprite,
                                               CCSprite* thumbSprite, CCLabelTTF* onLabel, CCLabelTTF* offLabel) {
    // All four sprites and the mask's texture are required; the labels may be null.
    if (!maskSprite || !onSprite || !offSprite || !thumbSprite || !maskSprite->getTexture()) return false;
    // The sprite starts on the mask texture; renderStrip later switches it to the strip's texture.
    if (!CCSprite::initWithTexture(maskSprite->getTexture())) return false;
    m_fOnPosition = 0;
    // The off end lies left of the on end. With the thumb 40 wide and the on image 100 wide, off
    // is 20 - 100 = -80, so the slider travels -80..0 and at -80 the thumb's left edge meets the
    // mask's left edge.
    m_fOffPosition = thumbSprite->getContentSize().width / 2 - onSprite->getContentSize().width;
    m_fSliderXPosition = m_fOnPosition;

    setOnSprite(onSprite);
    setOffSprite(offSprite);
    setThumbSprite(thumbSprite);
    setOnLabel(onLabel);
    setOffLabel(offLabel);
    // Only the thumb becomes a child; the on and off images and the labels are drawn into the
    // strip texture instead.
    addChild(m_pThumbSprite);
    setMaskTexture(maskSprite->getTexture());
    // A shader that fails to build fails init; the parts already retained are released by the
    // destructor.
    if (!makeMaskProgram()) return false;

    // The sprite has the mask's size, and the strip shows through a window of this width.
    setContentSize(m_pMaskTexture->getContentSize());
    needsLayout();
    return true;
}

bool CCControlSwitchSprite::makeMaskProgram() {
    CCGLProgram* program = new CCGLProgram();
    // Attributes are bound to the engine's slots before linking, so that draw can feed position,
    // colour and texture coordinates through those slots.
    const bool ok = program->initWithVertexShaderByteArray(ccExSwitchStrip_vert, ccExSwitchStrip_frag);
    if (ok) {
        program->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
        program->addAttribute(kCCAttributeNameColor, kCCVertexAttrib_Color);
        program->addAttribute(kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords);
    }
    if (!ok || !program->link()) {
        CCLog("CCControlSwitchSprite: the mask shader does not build");
        program->release();
        return false;
    }
    program->updateUniforms();
    setShaderProgram(program);
    program->release();
    // Read once here and used by every draw to set the samplers and the mask mapping.
    m_nTextureLocation = program->getUniformLocationForName("u_texture");
    m_nMaskLocation = program->getUniformLocationForName("u_mask");
    m_nMaskOffsetLocation = program->getUniformLocationForName("u_maskOffset");
    m_nMaskScaleLocation = program->getUniformLocationForName("u_maskScale");
    return true;
}

// A new part is drawn by the next move of the slider, as by the next layout.
namespace {
template <class T>
void replaceSwitchPart(T*& pSlot, T* pValue, bool& bStripStale) {
    ccReplaceRetained(pSlot, pValue);
    bStripStale = true;
}
}  // namespace

// A new mask also marks the strip stale, since the mask's size sets the strip's size.
void CCControlSwitchSprite::setMaskTexture(CCTexture2D* texture) { replaceSwitchPart(m_pMaskTexture, texture, m_bStripStale); }
void CCControlSwitchSprite::setOnSprite(CCSprite* sprite) { replaceSwitchPart(m_pOnSprite, sprite, m_bStripStale); }
void CCControlSwitchSprite::setOffSprite(CCSprite* sprite) { replaceSwitchPart(m_pOffSprite, sprite, m_bStripStale); }
void CCControlSwitchSprite::setThumbSprite(CCSprite* sprite) { replaceSwitchPart(m_pThumbSprite, sprite, m_bStripStale); }
void CCControlSwitchSprite::setOnLabel(CCLabelTTF* label) { replaceSwitchPart(m_pOnLabel, label, m_bStripStale); }
void CCControlSwitchSprite::setOffLabel(CCLabelTTF* label) { replaceSwitchPart(m_pOffLabel, label, m_bStripStale); }

// The tween's key is ignored, so any float tween run on this sprite moves the slider.
void CCControlSwitchSprite::updateTweenAction(float value, const char*) { setSliderXPosition(value); }

void CCControlSwitchSprite::setSliderXPosition(float sliderXPosition) {
    // Clamped to the range from off to on, with the off end checked first; with -80..0, 10 becomes
    // 0 and -100 becomes -80.
    if (sliderXPosition <= m_fOffPosition) {
        sliderXPosition = m_fOffPosition;
    } else if (sliderXPosition >= m_fOnPosition) {
        sliderXPosition = m_fOnPosition;
    }
    m_fSliderXPosition = sliderXPosition;
    // Without every part, the position is stored but nothing is placed or drawn.
    if (!m_pOnSprite || !m_pOffSprite || !m_pThumbSprite || !m_pMaskTexture) return;
    // Parts are placed even when the cached strip is reused, so the thumb, which is a child,
    // follows the slider.
    placeParts();
    if (stripReaches(m_fSliderXPosition)) {
        showStrip();
    } else {
        renderStrip();
    }
}

// Unlike a slider move, a layout always renders the strip again, which picks up changed images or
// label text.
void CCControlSwitchSprite::needsLayout() {
    if (!m_pOnSprite || !m_pOffSprite || !m_pThumbSprite || !m_pMaskTexture) return;
    placeParts();
    renderStrip();
}

void CCControlSwitchSprite::placeParts() {
    const CCSize onSize = m_pOnSprite->getContentSize();
    const CCSize offSize = m_pOffSprite->getContentSize();
    const float thumbWidth = m_pThumbSprite->getContentSize().width;
    // Every part is placed from the slider position. With on and off images 100 wide and the
    // slider at -80, the on centre is at -30, the off centre at 70 and the thumb at 20, the seam
    // between them.
    m_pOnSprite->setPosition(CCPoint(m_fSliderXPosition + onSize.width / 2, onSize.height / 2));
    m_pOffSprite->setPosition(
        CCPoint(m_fSliderXPosition + onSize.width + offSize.width / 2, offSize.height / 2));
    m_pThumbSprite->setPosition(
        CCPoint(m_fSliderXPosition + onSize.width, m_pMaskTexture->getContentSize().height / 2));
    if (m_pOnLabel) {
        // Each label sits a sixth of the thumb's width away from the thumb, toward the outer end
        // of its image.
        m_pOnLabel->setPosition(CCPoint(m_pOnSprite->getPositionX() - thumbWidth / 6, onSize.height / 2));
    }
    if (m_pOffLabel) {
        m_pOffLabel->setPosition(CCPoint(m_pOffSprite->getPositionX() + thumbWidth / 6, offSize.height / 2));
    }
}

bool CCControlSwitchSprite::stripReaches(float sliderXPosition) const {
    // fLeft is where the mask's window would start in the texture; it must lie between 0 and the
    // span for the window to fit.
    const float fLeft = m_fStripFrom - sliderXPosition;
    return m_pStrip && !m_bStripStale && fLeft >= 0 && fLeft <= m_fStripSpan;
}

void CCControlSwitchSprite::renderStrip() {
    const CCSize maskSize = m_pMaskTexture->getContentSize();
    const int width = static_cast<int>(maskSize.width);
    const int height = static_cast<int>(maskSize.height);
    // The texture's left edge shows the strip at the largest slider position of the
    // travel, its right edge the mask's width past the smallest.
    const float fFrom = std::max(m_fSliderXPosition, std::max(m_fOnPosition, m_fOffPosition));
    const float fTo = std::min(m_fSliderXPosition, std::min(m_fOnPosition, m_fOffPosition));
    // With the slider clamped, fFrom is the on position and fTo the off one: on 0, off -80 and a
    // 60-wide mask give a 140-wide texture. ceil keeps a fractional travel inside it.
    const int stripWidth = width + static_cast<int>(std::ceil(fFrom - fTo));
    // The framebuffer is made once and kept while the sizes hold.
    if (!m_pStrip || !m_pStrip->getSprite()->getContentSize().equals(CCSize(float(stripWidth), float(height)))) {
        CCRenderTexture* strip = CCRenderTexture::create(stripWidth, height);
        // On failure, the previous strip, its recorded range and the stale flag stay as they were.
        if (!strip) {
            CCLog("CCControlSwitchSprite: no %d x %d texture for the strip", stripWidth, height);
            return;
        }
        ccReplaceRetained(m_pStrip, strip);
    }
    // Drawn upside down, so that the texture's first row is the strip's top as in
    // an image's texture: the mask is sampled over the same rows and must line up
    // row for row.
    m_pStrip->beginWithClear(0, 0, 0, 0);
    kmGLPushMatrix();
    // The shift puts the strip as it stands at slider fFrom at texture x 0. With the slider at -80
    // and fFrom 0, the parts move 80 right, so the on image starts at 0.
    kmGLTranslatef(fFrom - m_fSliderXPosition, static_cast<float>(height), 0);
    kmGLScalef(1, -1, 1);
    // The thumb is left out; it is drawn as a child over the strip.
    m_pOnSprite->visit();
    m_pOffSprite->visit();
    if (m_pOnLabel) m_pOnLabel->visit();
    if (m_pOffLabel) m_pOffLabel->visit();
    kmGLPopMatrix();
    m_pStrip->endToLua();
    // The recorded range lets stripReaches reuse this texture for any slider position from fFrom
    // minus the span up to fFrom.
    m_fStripFrom = fFrom;
    m_fStripSpan = static_cast<float>(stripWidth - width);
    m_bStripStale = false;
    setTexture(m_pStrip->getSprite()->getTexture());
    showStrip();
}

void CCControlSwitchSprite::showStrip() {
    const CCSize maskSize = m_pMaskTexture->getContentSize();
    // The window starts at fFrom minus the slider: slider -80 with fFrom 0 shows texture x 80 to
    // 140, the off end.
    setTextureRect(CCRect(m_fStripFrom - m_fSliderXPosition, 0, maskSize.width, maskSize.height));
    // The mask covers the part shown, flipped with it when the sprite is flipped.
    const float fLeft = std::min(m_sQuad.bl.texCoords.u, m_sQuad.br.texCoords.u);
    const float fRight = std::max(m_sQuad.bl.texCoords.u, m_sQuad.br.texCoords.u);
    const float fTop = std::min(m_sQuad.tl.texCoords.v, m_sQuad.bl.texCoords.v);
    const float fBottom = std::max(m_sQuad.tl.texCoords.v, m_sQuad.bl.texCoords.v);
    m_tMaskOffset = tex2(fLeft, fTop);
    // The offset and scale map the shown part's texture coordinates onto the whole mask: (u -
    // offset) * scale runs from 0 to the mask's maxS, so u 0.5..0.9 with maxS 1 gives scale 2.5. A
    // zero extent gives scale 0 instead of a division by zero.
    m_tMaskScale = tex2(fRight > fLeft ? m_pMaskTexture->getMaxS() / (fRight - fLeft) : 0,
                        fBottom > fTop ? m_pMaskTexture->getMaxT() / (fBottom - fTop) : 0);
}

void CCControlSwitchSprite::draw() {
    // Nothing is drawn until a shader, a texture and a mask all exist.
    if (!m_pShaderProgram || !m_pobTexture || !m_pMaskTexture) return;
    ccGLEnable(static_cast<ccGLServerState>(m_eGLServerState));
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    // Blending is fixed to source alpha here, whatever blend function the sprite holds.
    ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // The strip goes to unit 0 and the mask to unit 1, and each sampler uniform is pointed at its
    // unit.
    ccGLBindTexture2DN(0, m_pobTexture->getName());
    m_pShaderProgram->setUniformLocationWith1i(m_nTextureLocation, 0);
    ccGLBindTexture2DN(1, m_pMaskTexture->getName());
    m_pShaderProgram->setUniformLocationWith1i(m_nMaskLocation, 1);
    m_pShaderProgram->setUniformLocationWith2f(m_nMaskOffsetLocation, m_tMaskOffset.u, m_tMaskOffset.v);
    m_pShaderProgram->setUniformLocationWith2f(m_nMaskScaleLocation, m_tMaskScale.u, m_tMaskScale.v);

    const GLsizei stride = sizeof(ccV3F_C4B_T2F);
    // The quad's four vertices are interleaved, so each attribute points into them with the stride
    // of one vertex and the offset of its field.
    const char* base = reinterpret_cast<const char*>(&m_sQuad.tl);
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ccV3F_C4B_T2F, vertices));
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(ccV3F_C4B_T2F, colors));
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ccV3F_C4B_T2F, texCoords));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Unit 0 is made active again after the mask was bound on unit 1, so later texture binds go to
    // unit 0.
    glActiveTexture(GL_TEXTURE0);
    CC_INCREMENT_GL_DRAWS(1);
}

}  // namespace extension
}  // namespace e2d

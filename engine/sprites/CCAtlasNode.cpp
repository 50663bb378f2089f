// CCAtlasNode: initialisation over a texture grid, colour with optional opacity
// premultiplication, and drawing the run of quads.
#include "sprites/CCAtlasNode.h"

#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "platform/CCCommon.h"
#include "sprites/ccCreate.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

namespace e2d {

CCAtlasNode::CCAtlasNode()
    : m_uItemsPerRow(0),
      m_uItemsPerColumn(0),
      m_uItemWidth(0),
      m_uItemHeight(0),
      m_tColorUnmodified(ccWHITE),
      m_pTextureAtlas(nullptr),
      m_bIsOpacityModifyRGB(false),
      m_tBlendFunc(kCCBlendFuncPremultiplied),
      m_uQuadsToDraw(0),
      m_nUniformColor(0),
      m_bIgnoreContentScaleFactor(false) {}

CCAtlasNode::~CCAtlasNode() { CC_SAFE_RELEASE(m_pTextureAtlas); }

CCAtlasNode* CCAtlasNode::create(const char* tileFile, unsigned int tileWidth, unsigned int tileHeight,
                                 unsigned int itemsToRender) {
    return ccCreateWith<CCAtlasNode>(
        [&](CCAtlasNode* n) { return n->initWithTileFile(tileFile, tileWidth, tileHeight, itemsToRender); });
}

bool CCAtlasNode::initWithTileFile(const char* tileFile, unsigned int tileWidth, unsigned int tileHeight,
                                   unsigned int itemsToRender) {
    // If addImage gives null, initWithTexture logs and returns false.
    return initWithTexture(CCTextureCache::sharedTextureCache()->addImage(tileFile), tileWidth, tileHeight,
                           itemsToRender);
}

bool CCAtlasNode::initWithTexture(CCTexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                                  unsigned int itemsToRender) {
    // Checked first because calculateMaxItems divides the texture size by these.
    if (tileWidth == 0 || tileHeight == 0) {
        CCLog("CCAtlasNode: item size %u x %u; not initialised", tileWidth, tileHeight);
        return false;
    }
    if (!texture) {
        CCLog("CCAtlasNode: no texture; not initialised");
        return false;
    }
    m_uItemWidth = tileWidth;
    m_uItemHeight = tileHeight;
    // Reset to the premultiplied defaults first: updateBlendFunc only ever switches the blend to
    // straight, never back.
    m_tColorUnmodified = ccWHITE;
    m_bIsOpacityModifyRGB = true;
    m_tBlendFunc = kCCBlendFuncPremultiplied;
    // On failure the new atlas is released and any earlier atlas stays in place.
    CCTextureAtlas* pAtlas = new CCTextureAtlas();
    if (!pAtlas->initWithTexture(texture, itemsToRender)) {
        pAtlas->release();
        return false;
    }
    CC_SAFE_RELEASE(m_pTextureAtlas);
    m_pTextureAtlas = pAtlas;
    updateBlendFunc();
    // Colour is premultiplied by opacity only for textures with premultiplied alpha.
    m_bIsOpacityModifyRGB = texture->hasPremultipliedAlpha();
    calculateMaxItems();
    if (m_uItemsPerRow == 0 || m_uItemsPerColumn == 0) {
        CCLog("CCAtlasNode: item %u x %u larger than the texture; not initialised", tileWidth, tileHeight);
        return false;
    }
    m_uQuadsToDraw = itemsToRender;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture_uColor));
    m_nUniformColor = getShaderProgram() ? glGetUniformLocation(getShaderProgram()->getProgram(), "u_color") : -1;
    return true;
}

void CCAtlasNode::calculateMaxItems() {
    CCTexture2D* pTexture = m_pTextureAtlas->getTexture();
    const CCSize size = m_bIgnoreContentScaleFactor ? pTexture->getContentSizeInPixels() : pTexture->getContentSize();
    // Truncating division: a 256 x 100 texture with 32 x 30 items gives 8 per row and 3 rows, the
    // leftover 10 unused; an item wider than 256 gives 0 and fails initialisation. Points unless
    // m_bIgnoreContentScaleFactor picks pixels.
    m_uItemsPerColumn = static_cast<unsigned int>(size.height / m_uItemHeight);
    m_uItemsPerRow = static_cast<unsigned int>(size.width / m_uItemWidth);
}

void CCAtlasNode::draw() {
    // Not initialised (or its initialiser failed), or its atlas taken away by a script
    // (setTextureAtlas(nil)): nothing to draw with.
    if (!m_pTextureAtlas || !m_pShaderProgram) return;
    ccGLEnable(static_cast<ccGLServerState>(m_eGLServerState));
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    // The tint goes to the shader as 0..1 floats: (255, 128, 0) with opacity 51 becomes 1.0,
    // 0.502, 0, 0.2.
    GLfloat colors[4] = {_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
                         _displayedOpacity / 255.0f};
    m_pShaderProgram->setUniformLocationWith4fv(m_nUniformColor, colors, 1);
    // Draws the first m_uQuadsToDraw quads of the atlas, starting at index 0.
    m_pTextureAtlas->drawNumberOfQuads(m_uQuadsToDraw, 0);
}

// ===== atlas, texture and blending =====

void CCAtlasNode::setTextureAtlas(CCTextureAtlas* textureAtlas) {
    // Retained before the old one is released, so passing the current atlas again does not free
    // it.
    CC_SAFE_RETAIN(textureAtlas);
    CC_SAFE_RELEASE(m_pTextureAtlas);
    m_pTextureAtlas = textureAtlas;
}

CCTexture2D* CCAtlasNode::getTexture() { return m_pTextureAtlas ? m_pTextureAtlas->getTexture() : nullptr; }

void CCAtlasNode::setTexture(CCTexture2D* texture) {
    // Without an atlas there is nowhere to keep the texture, so the call is ignored.
    if (!m_pTextureAtlas) return;
    m_pTextureAtlas->setTexture(texture);
    updateBlendFunc();
    m_bIsOpacityModifyRGB = texture && texture->hasPremultipliedAlpha();
}

void CCAtlasNode::updateBlendFunc() {
    // Only downgrades: no texture or one without premultiplied alpha gets straight blending; a
    // premultiplied one keeps whatever blend is set.
    CCTexture2D* pTexture = m_pTextureAtlas ? m_pTextureAtlas->getTexture() : nullptr;
    if (!pTexture || !pTexture->hasPremultipliedAlpha()) m_tBlendFunc = kCCBlendFuncStraight;
}

// ===== colour =====

void CCAtlasNode::setColor(const ccColor3B& color3) {
    ccColor3B tmp = color3;
    // Kept so opacity changes can recompute the tint; e.g. (200, 100, 50) at opacity 128 becomes
    // (100, 50, 25), division truncating.
    m_tColorUnmodified = color3;
    if (m_bIsOpacityModifyRGB) {
        tmp.r = static_cast<unsigned char>(tmp.r * _displayedOpacity / 255);
        tmp.g = static_cast<unsigned char>(tmp.g * _displayedOpacity / 255);
        tmp.b = static_cast<unsigned char>(tmp.b * _displayedOpacity / 255);
    }
    CCNodeRGBA::setColor(tmp);
}

const ccColor3B& CCAtlasNode::getColor() {
    // With premultiplication on, callers get the colour they set rather than the scaled one held
    // in the base class.
    if (m_bIsOpacityModifyRGB) return m_tColorUnmodified;
    return CCNodeRGBA::getColor();
}

void CCAtlasNode::setOpacity(unsigned char opacity) {
    CCNodeRGBA::setOpacity(opacity);
    // Re-applies the stored colour so the premultiplied tint follows the new opacity.
    if (m_bIsOpacityModifyRGB) setColor(m_tColorUnmodified);
}

void CCAtlasNode::setOpacityModifyRGB(bool bValue) {
    // Read before the flag changes, so it is the unmodified colour when premultiplication was on;
    // setColor then scales it or not under the new flag.
    const ccColor3B oldColor = getColor();
    m_bIsOpacityModifyRGB = bValue;
    setColor(oldColor);
}

}  // namespace e2d

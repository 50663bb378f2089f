// CCAtlasNode: a node drawing a run of quads from one atlas whose texture is a
// grid of equally sized items, tinted through the "u_color" uniform.
#pragma once

#include "nodes/CCNodeRGBA.h"
#include "sprites/CCProtocols.h"

namespace e2d {

class CCTextureAtlas;

class CCAtlasNode : public CCNodeRGBA, public CCTextureProtocol {
public:
    CCAtlasNode();
    // Releases the atlas.
    ~CCAtlasNode() override;

    // Autoreleased; null when initialisation fails.
    static CCAtlasNode* create(const char* tileFile, unsigned int tileWidth, unsigned int tileHeight,
                               unsigned int itemsToRender);
    bool initWithTileFile(const char* tileFile, unsigned int tileWidth, unsigned int tileHeight,
                          unsigned int itemsToRender);
    // False without a texture, with an item size of 0 or an item larger than the texture.
    bool initWithTexture(CCTexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                         unsigned int itemsToRender);

    // Fills the atlas; nothing here.
    virtual void updateAtlasValues() {}
    void draw() override;

    virtual CCTextureAtlas* getTextureAtlas() { return m_pTextureAtlas; }
    // Retains the new atlas, then releases the old one.
    virtual void setTextureAtlas(CCTextureAtlas* textureAtlas);
    ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }
    virtual unsigned int getQuadsToDraw() { return m_uQuadsToDraw; }
    virtual void setQuadsToDraw(unsigned int uQuadsToDraw) { m_uQuadsToDraw = uQuadsToDraw; }
    CCTexture2D* getTexture() override;
    void setTexture(CCTexture2D* texture) override;

    // Item sizes are pixels of the texture (set before initialisation).
    void setIgnoreContentScaleFactor(bool bIgnore) { m_bIgnoreContentScaleFactor = bIgnore; }
    unsigned int getItemsPerRow() const { return m_uItemsPerRow; }
    unsigned int getItemsPerColumn() const { return m_uItemsPerColumn; }

    // ===== colour =====
    void setColor(const ccColor3B& color) override;
    const ccColor3B& getColor() override;
    void setOpacity(unsigned char opacity) override;
    void setOpacityModifyRGB(bool isOpacityModifyRGB) override;
    bool isOpacityModifyRGB() override { return m_bIsOpacityModifyRGB; }

protected:
    void calculateMaxItems();
    void updateBlendFunc();

    unsigned int m_uItemsPerRow;
    unsigned int m_uItemsPerColumn;
    unsigned int m_uItemWidth;
    unsigned int m_uItemHeight;
    ccColor3B m_tColorUnmodified;
    CCTextureAtlas* m_pTextureAtlas;  // owned
    bool m_bIsOpacityModifyRGB;
    ccBlendFunc m_tBlendFunc;
    unsigned int m_uQuadsToDraw;
    int m_nUniformColor;
    bool m_bIgnoreContentScaleFactor;
};

}  // namespace e2d

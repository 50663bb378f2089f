// CCSprite: a node showing one rectangle of a texture as a single quad, tinted,
// flippable, placed by its frame's trim; drawn by itself or, while a batch node
// adopts it, as one slot of the batch node's atlas.
#pragma once

#include "base/CCGeometry.h"
#include "nodes/CCNodeRGBA.h"
#include "sprites/CCProtocols.h"
#include "textures/ccQuadTypes.h"

namespace e2d {

class CCSprite;
class CCSpriteBatchNode;
class CCSpriteFrame;
class CCTexture2D;
class CCTextureAtlas;

// The texture coordinates of an upright rect's edges (before flips).
struct ccUprightTexCoords {
    float left, right, top, bottom;
};

// Atlas index of a sprite without a slot.
constexpr unsigned int kCCSpriteIndexNotInitialized = 0xFFFFFFFF;

// The process-wide hook that create(file name) asks first.
class CCSpriteCreateDelegate {
public:
    // An autoreleased sprite, or null when the name is not the delegate's.
    virtual CCSprite* createSprite(const char* pszFileName) = 0;

protected:
    ~CCSpriteCreateDelegate() = default;
};

class CCSprite : public CCNodeRGBA, public CCTextureProtocol {
public:
    CCSprite();
    // Releases the texture.
    ~CCSprite() override;

    // ===== creation (autoreleased; null when the initialiser fails) =====
    static CCSprite* create();
    // Asks the sprite-create delegate first and returns its sprite as it is.
    static CCSprite* create(const char* pszFileName);
    static CCSprite* create(const char* pszFileName, const CCRect& rect);
    static CCSprite* createWithTexture(CCTexture2D* pTexture);
    static CCSprite* createWithTexture(CCTexture2D* pTexture, const CCRect& rect);
    static CCSprite* createWithSpriteFrame(CCSpriteFrame* pSpriteFrame);
    static CCSprite* createWithSpriteFrameName(const char* pszSpriteFrameName);
    // Not owned; null clears it.
    static void setSpriteCreateDelegate(CCSpriteCreateDelegate* pDelegate);
    static CCSpriteCreateDelegate* getSpriteCreateDelegate();

    // ===== initialisers =====
    bool init() override;
    virtual bool initWithTexture(CCTexture2D* pTexture);
    virtual bool initWithTexture(CCTexture2D* pTexture, const CCRect& rect);
    virtual bool initWithTexture(CCTexture2D* pTexture, const CCRect& rect, bool rotated);
    // False for a null frame.
    virtual bool initWithSpriteFrame(CCSpriteFrame* pSpriteFrame);
    virtual bool initWithSpriteFrameName(const char* pszSpriteFrameName);
    virtual bool initWithFile(const char* pszFilename);
    virtual bool initWithFile(const char* pszFilename, const CCRect& rect);

    // ===== texture and blending =====
    // Null: the white 2 x 2 texture. Ignored in batch mode.
    void setTexture(CCTexture2D* texture) override;
    CCTexture2D* getTexture() override { return m_pobTexture; }
    void setBlendFunc(ccBlendFunc blendFunc) override { m_sBlendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() override { return m_sBlendFunc; }

    // ===== texture rectangle and frames =====
    virtual void setTextureRect(const CCRect& rect);
    virtual void setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize);
    virtual void setVertexRect(const CCRect& rect) { m_obRect = rect; }
    // The coordinates an upright rect (in points) has on a texture at a content scale
    // factor, to the bit as the sprite computes them.
    static ccUprightTexCoords uprightTexCoords(const CCRect& rect, CCTexture2D* pTexture, float contentScale);
    // setTextureRect(rect, false, rect.size), given the rect's uprightTexCoords on
    // pCoordsTexture at the current scale factor: for a sprite its caller made as a
    // plain CCSprite (this class's own setters are called directly), drawing from that
    // texture; on another texture (or none) the whole path runs. Layouts placing a
    // sprite per character use it, the coordinates computed once per glyph.
    void setUprightTextureRect(const CCRect& rect, const ccUprightTexCoords& coords, const CCTexture2D* pCoordsTexture);
    const CCRect& getTextureRect() const { return m_obRect; }
    bool isTextureRectRotated() const { return m_bRectRotated; }
    const CCPoint& getOffsetPosition() const { return m_obOffsetPosition; }
    ccV3F_C4B_T2F_Quad getQuad() const { return m_sQuad; }
    // Null is ignored.
    virtual void setDisplayFrame(CCSpriteFrame* pNewFrame);
    virtual bool isFrameDisplayed(CCSpriteFrame* pFrame);
    // Autoreleased frame of what the sprite shows.
    virtual CCSpriteFrame* displayFrame();
    // An unknown animation or an index outside its frames is logged and ignored.
    virtual void setDisplayFrameWithAnimationName(const char* animationName, int frameIndex);

    bool isFlipX() const { return m_bFlipX; }
    void setFlipX(bool bFlipX);
    bool isFlipY() const { return m_bFlipY; }
    void setFlipY(bool bFlipY);

    // ===== batch mode =====
    virtual bool isDirty() { return m_bDirty; }
    virtual void setDirty(bool bDirty) { m_bDirty = bDirty; }
    unsigned int getAtlasIndex() const { return m_uAtlasIndex; }
    void setAtlasIndex(unsigned int uAtlasIndex) { m_uAtlasIndex = uAtlasIndex; }
    CCTextureAtlas* getTextureAtlas() { return m_pobTextureAtlas; }
    void setTextureAtlas(CCTextureAtlas* pobTextureAtlas) { m_pobTextureAtlas = pobTextureAtlas; }
    virtual CCSpriteBatchNode* getBatchNode() { return m_pobBatchNode; }
    // Not retained; null returns the sprite to self render.
    virtual void setBatchNode(CCSpriteBatchNode* pobSpriteBatchNode);
    const CCAffineTransform& getTransformToBatch() const { return m_transformToBatch; }
    bool shouldBeHidden() const { return m_bShouldBeHidden; }
    virtual void setReorderChildDirtyRecursively();
    virtual void setDirtyRecursively(bool bValue);
    bool isReorderChildDirty() const { return m_bReorderChildDirty; }

    // ===== node overrides =====
    using CCNode::setPosition;
    void setPosition(const CCPoint& pos) override;
    void setRotation(float fRotation) override;
    void setRotationX(float fRotationX) override;
    void setRotationY(float fRotationY) override;
    void setSkewX(float sx) override;
    void setSkewY(float sy) override;
    void setScaleX(float fScaleX) override;
    void setScaleY(float fScaleY) override;
    void setScale(float fScale) override;
    void setScale(float fScaleX, float fScaleY) override;
    void setVertexZ(float fVertexZ) override;
    void setAnchorPoint(const CCPoint& anchor) override;
    void setVisible(bool bVisible) override;
    void ignoreAnchorPointForPosition(bool value) override;
    // Moves the anchor in points, so a batched sprite and its children are redrawn.
    // Inline: every texture rect sets it, and most keep the size.
    void setContentSize(const CCSize& size) override {
        if (size.equals(m_obContentSize)) return;
        CCNode::setContentSize(size);
        markTransformChanged();
    }
    using CCNode::addChild;
    // In batch mode a child that is not a sprite is refused with a log line.
    void addChild(CCNode* pChild, int zOrder, int tag) override;
    using CCNode::removeChild;
    void removeChild(CCNode* pChild, bool bCleanup) override;
    void removeAllChildrenWithCleanup(bool bCleanup) override;
    void reorderChild(CCNode* pChild, int zOrder) override;
    void sortAllChildren() override;
    void draw() override;
    void updateTransform() override;

    // ===== colour =====
    void setOpacity(unsigned char opacity) override;
    void updateDisplayedOpacity(unsigned char parentOpacity) override;
    void setColor(const ccColor3B& color3) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    void setOpacityModifyRGB(bool bValue) override;
    bool isOpacityModifyRGB() override { return m_bOpacityModifyRGB; }

protected:
    virtual void setTextureCoords(const CCRect& rect);
    virtual void updateBlendFunc();
    void updateColor();
    // After a transform setter: marks a batched sprite (and its children) dirty once.
    void markTransformChanged() {
        if (m_pobBatchNode && !m_bRecursiveDirty) markBatchedTransformChanged();
    }
    void markBatchedTransformChanged();
    // The texture the quad's coordinates are on: the batch node's atlas's in batch mode.
    CCTexture2D* coordsTexture();
    // An upright rect's coordinates into the quad, mirrored by the flips.
    void setUprightTextureCoords(const ccUprightTexCoords& coords);
    // The offset of the quad in the sprite, from the trim offset, flips, rect and size.
    void updateOffsetPosition();
    // The quad's corners in the sprite's own space, from the offset and rect.
    void setSelfRenderVertices();
    // The batch node's slot gone for this subtree, before a child leaves.
    void leaveBatch(CCNode* pChild);

    CCTextureAtlas* m_pobTextureAtlas;  // the batch node's, not retained
    unsigned int m_uAtlasIndex;
    CCSpriteBatchNode* m_pobBatchNode;  // not retained
    bool m_bDirty;
    bool m_bRecursiveDirty;
    bool m_bHasChildren;
    bool m_bShouldBeHidden;
    CCAffineTransform m_transformToBatch;
    ccBlendFunc m_sBlendFunc;
    CCTexture2D* m_pobTexture;  // retained
    CCRect m_obRect;
    bool m_bRectRotated;
    CCPoint m_obOffsetPosition;
    CCPoint m_obUnflippedOffsetPositionFromCenter;
    ccV3F_C4B_T2F_Quad m_sQuad;
    bool m_bOpacityModifyRGB;
    bool m_bFlipX;
    bool m_bFlipY;
};

}  // namespace e2d

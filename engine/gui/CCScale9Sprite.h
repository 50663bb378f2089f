// CCScale9Sprite: one image stretched to any size while its borders keep theirs.
// The cap insets cut the image into a three-by-three grid held as nine sprites
// in a batch node; corners keep their size, edges stretch one way, the centre both.
#pragma once

#include "nodes/CCNodeRGBA.h"

namespace e2d {

class CCSprite;
class CCSpriteBatchNode;
class CCSpriteFrame;

namespace extension {

class CCScale9Sprite : public CCNodeRGBA {
public:
    CCScale9Sprite();
    // Releases the nine parts, then the batch node.
    ~CCScale9Sprite() override;

    // ===== creation (autoreleased; null when the initialiser fails) =====
    static CCScale9Sprite* create();
    static CCScale9Sprite* create(const char* file, CCRect rect, CCRect capInsets);
    static CCScale9Sprite* create(const char* file, CCRect rect);
    static CCScale9Sprite* create(CCRect capInsets, const char* file);
    // Reports a null name through the log hook.
    static CCScale9Sprite* create(const char* file);
    static CCScale9Sprite* createWithSpriteFrame(CCSpriteFrame* spriteFrame, CCRect capInsets);
    static CCScale9Sprite* createWithSpriteFrame(CCSpriteFrame* spriteFrame);
    static CCScale9Sprite* createWithSpriteFrameName(const char* spriteFrameName, CCRect capInsets);
    // Logs when the cache has no such frame.
    static CCScale9Sprite* createWithSpriteFrameName(const char* spriteFrameName);
    // A new sprite over this one's texture and rectangle with other insets (its own
    // batch node: sharing this one's would take this sprite's parts away).
    CCScale9Sprite* resizableSpriteWithCapInsets(CCRect capInsets);

    // ===== size and insets =====
    virtual CCSize getOriginalSize() const { return m_originalSize; }
    virtual CCSize getPreferredSize() { return m_preferredSize; }
    // Sets the content size too.
    virtual void setPreferredSize(CCSize size);
    virtual CCRect getCapInsets() { return m_capInsets; }
    // Rebuilds the parts; the content size stays.
    virtual void setCapInsets(CCRect capInsets);
    virtual float getInsetLeft() { return m_insetLeft; }
    virtual void setInsetLeft(float value);
    virtual float getInsetTop() { return m_insetTop; }
    virtual void setInsetTop(float value);
    virtual float getInsetRight() { return m_insetRight; }
    virtual void setInsetRight(float value);
    virtual float getInsetBottom() { return m_insetBottom; }
    virtual void setInsetBottom(float value);

    // ===== initialisers =====
    // An empty sprite: no image, draws nothing.
    bool init() override;
    // Without a batch node (or one without a texture): an empty sprite.
    virtual bool initWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect, bool rotated, CCRect capInsets);
    virtual bool initWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect, CCRect capInsets);
    // False for a null name.
    virtual bool initWithFile(const char* file, CCRect rect, CCRect capInsets);
    virtual bool initWithFile(const char* file, CCRect rect);
    virtual bool initWithFile(CCRect capInsets, const char* file);
    virtual bool initWithFile(const char* file);
    // False for a null frame.
    virtual bool initWithSpriteFrame(CCSpriteFrame* spriteFrame, CCRect capInsets);
    virtual bool initWithSpriteFrame(CCSpriteFrame* spriteFrame);
    // False when the cache has no such frame.
    virtual bool initWithSpriteFrameName(const char* spriteFrameName, CCRect capInsets);
    virtual bool initWithSpriteFrameName(const char* spriteFrameName);
    // Cuts the image into the nine parts; false (and nothing changed) without a batch
    // node or its texture.
    virtual bool updateWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect, bool rotated, CCRect capInsets);
    // Shows another frame with zero insets; a null frame is ignored.
    virtual void setSpriteFrame(CCSpriteFrame* spriteFrame);

    // ===== node =====
    // Marks the layout dirty.
    void setContentSize(const CCSize& size) override;
    // Lays the parts out first when dirty.
    void visit() override;

    // ===== colour and opacity (ignored while there is no image) =====
    unsigned char getOpacity() override { return m_cOpacity; }
    void setOpacity(unsigned char opacity) override;
    const ccColor3B& getColor() override { return m_tColorUnmodified; }
    void setColor(const ccColor3B& color) override;
    void setOpacityModifyRGB(bool bValue) override;
    bool isOpacityModifyRGB() override { return m_bIsOpacityModifyRGB; }
    void updateDisplayedOpacity(unsigned char parentOpacity) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;

    // ===== inspection =====
    CCSpriteBatchNode* getBatchNode() { return m_scale9Image; }
    bool isSpriteFrameRotated() { return m_bSpriteFrameRotated; }
    // The centre region in use (the caller's insets or the default thirds).
    CCRect getInternalCapInsets() { return m_capInsetsInternal; }

protected:
    void updateCapInset();
    void updatePositions();
    // Starts loading the nine parts the layout is about to set.
    void prefetchParts() const;
    void releaseParts();
    // Passes the value to every part with colour and opacity.
    template <typename F>
    void forEachPart(F apply);

    CCSize m_originalSize;
    CCSize m_preferredSize;
    CCRect m_capInsets;
    float m_insetLeft;
    float m_insetTop;
    float m_insetRight;
    float m_insetBottom;
    bool m_bSpritesGenerated;
    CCRect m_spriteRect;
    bool m_bSpriteFrameRotated;
    CCRect m_capInsetsInternal;
    bool m_positionsAreDirty;
    CCSpriteBatchNode* m_scale9Image;  // retained
    CCSprite* m_topLeft;               // the nine parts, each retained
    CCSprite* m_top;
    CCSprite* m_topRight;
    CCSprite* m_left;
    CCSprite* m_centre;
    CCSprite* m_right;
    CCSprite* m_bottomLeft;
    CCSprite* m_bottom;
    CCSprite* m_bottomRight;
    bool m_bIsOpacityModifyRGB;
    unsigned char m_cOpacity;
    ccColor3B m_tColorUnmodified;
};

}  // namespace extension
}  // namespace e2d

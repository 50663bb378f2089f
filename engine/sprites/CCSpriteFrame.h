// CCSpriteFrame: one rectangle of a texture with the trim offset and untrimmed
// size a sheet packer recorded, in points and in pixels.
#pragma once

#include <string>

#include "base/CCGeometry.h"
#include "base/CCObject.h"

namespace e2d {

class CCTexture2D;

class CCSpriteFrame : public CCObject {
public:
    CCSpriteFrame();
    // Releases the texture.
    ~CCSpriteFrame() override;

    // Autoreleased. The rect-only forms take points; the long forms pixels.
    static CCSpriteFrame* create(const char* filename, const CCRect& rect);
    static CCSpriteFrame* create(const char* filename, const CCRect& rect, bool rotated, const CCPoint& offset,
                                 const CCSize& originalSize);
    static CCSpriteFrame* createWithTexture(CCTexture2D* texture, const CCRect& rect);
    static CCSpriteFrame* createWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                            const CCPoint& offset, const CCSize& originalSize);

    // Run on new frames only; always true.
    bool initWithTexture(CCTexture2D* texture, const CCRect& rect);
    bool initWithTextureFilename(const char* filename, const CCRect& rect);
    bool initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated, const CCPoint& offset,
                         const CCSize& originalSize);
    bool initWithTextureFilename(const char* filename, const CCRect& rect, bool rotated, const CCPoint& offset,
                                 const CCSize& originalSize);

    // +1 copy with the same file name and texture, points recomputed from pixels.
    CCObject* copyWithZone(CCZone* pZone) override;

    const CCRect& getRect() const { return m_obRect; }
    void setRect(const CCRect& rect);
    const CCRect& getRectInPixels() const { return m_obRectInPixels; }
    void setRectInPixels(const CCRect& rectInPixels);
    bool isRotated() const { return m_bRotated; }
    void setRotated(bool bRotated) { m_bRotated = bRotated; }
    const CCPoint& getOffset() const { return m_obOffset; }
    void setOffset(const CCPoint& offset);
    const CCPoint& getOffsetInPixels() const { return m_obOffsetInPixels; }
    void setOffsetInPixels(const CCPoint& offsetInPixels);
    const CCSize& getOriginalSize() const { return m_obOriginalSize; }
    void setOriginalSize(const CCSize& size) { m_obOriginalSize = size; }
    const CCSize& getOriginalSizeInPixels() const { return m_obOriginalSizeInPixels; }
    void setOriginalSizeInPixels(const CCSize& size) { m_obOriginalSizeInPixels = size; }
    // The held texture, else the texture cache's for the file name (asked on every
    // call, not kept), else null.
    CCTexture2D* getTexture();
    // Retains the new texture, then releases the old one.
    void setTexture(CCTexture2D* texture);
    const std::string& getTextureFilename() const { return m_strTextureFilename; }

private:
    void setPixels(const CCRect& rect, bool rotated, const CCPoint& offset, const CCSize& originalSize);

    CCPoint m_obOffset;
    CCSize m_obOriginalSize;
    CCRect m_obRectInPixels;
    bool m_bRotated;
    CCRect m_obRect;
    CCPoint m_obOffsetInPixels;
    CCSize m_obOriginalSizeInPixels;
    CCTexture2D* m_pobTexture;  // retained, may be null
    std::string m_strTextureFilename;
};

// Points of a pixel value and back, by the director's content scale factor.
CCRect ccRectPixelsToPoints(const CCRect& rect);
CCRect ccRectPointsToPixels(const CCRect& rect);
CCPoint ccPointPixelsToPoints(const CCPoint& point);
CCPoint ccPointPointsToPixels(const CCPoint& point);
CCSize ccSizePixelsToPoints(const CCSize& size);
CCSize ccSizePointsToPixels(const CCSize& size);

}  // namespace e2d

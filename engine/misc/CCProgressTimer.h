// CCProgressTimer: shows part of a sprite's image by a percentage, as a radial
// sweep around a midpoint or as a bar growing from it, with its own triangles.
#pragma once

#include "nodes/CCNodeRGBA.h"
#include "textures/ccQuadTypes.h"

namespace e2d {

class CCSprite;

enum CCProgressTimerType {
    kCCProgressTimerTypeRadial = 0,
    kCCProgressTimerTypeBar = 1,
};

class CCProgressTimer : public CCNodeRGBA {
public:
    CCProgressTimer();
    // Frees the vertices and releases the sprite.
    ~CCProgressTimer() override;

    // Always a timer; a null sprite gives one that draws nothing until it gets one.
    static CCProgressTimer* create(CCSprite* sp);
    bool initWithSprite(CCSprite* sp);

    // Clamped to 0..100; a new value rebuilds the vertices.
    void setPercentage(float fPercentage);
    float getPercentage() const { return m_fPercentage; }
    // Takes the sprite's content size; the vertices are rebuilt on the next change.
    void setSprite(CCSprite* pSprite);
    CCSprite* getSprite() { return m_pSprite; }
    void setType(CCProgressTimerType type);
    CCProgressTimerType getType() const { return m_eType; }
    // Discards the vertices when it changes.
    void setReverseProgress(bool reverse);
    // The flag only; the next change of percentage builds for it.
    void setReverseDirection(bool value) { m_bReverseDirection = value; }
    bool isReverseDirection() const { return m_bReverseDirection; }

    // The sprite's colour and opacity (the node's own without a sprite).
    void setColor(const ccColor3B& color) override;
    void setOpacity(unsigned char opacity) override;
    const ccColor3B& getColor() override;
    unsigned char getOpacity() override;

    // Kept in the unit square.
    virtual const CCPoint& getMidpoint() { return m_tMidpoint; }
    virtual void setMidpoint(const CCPoint& point);
    virtual const CCPoint& getBarChangeRate() { return m_tBarChangeRate; }
    virtual void setBarChangeRate(const CCPoint& rate) { m_tBarChangeRate = rate; }

    void draw() override;

    // The vertices built so far (null when none).
    const ccV2F_C4B_T2F* getVertexData() const { return m_pVertexData; }
    int getVertexDataCount() const { return m_nVertexDataCount; }

protected:
    // Unit-square corner i (0..3), clockwise from the top-right, or
    // counter-clockwise from the top-left when reversed; (0, 0) otherwise.
    CCPoint boundaryTexCoord(int index) const;
    ccTex2F textureCoordFromAlphaPoint(CCPoint alpha) const;
    ccVertex2F vertexFromAlphaPoint(const CCPoint& alpha) const;
    void setVertex(int index, const CCPoint& alpha);
    void updateProgress();
    void updateRadial();
    void updateBar();
    void updateColor();
    // Frees the vertices; the next update allocates them again.
    void clearVertexData();
    // Makes room for count vertices; false when the allocation failed.
    bool allocateVertexData(int count);

    CCProgressTimerType m_eType;
    float m_fPercentage;
    CCSprite* m_pSprite;  // retained
    int m_nVertexDataCount;
    ccV2F_C4B_T2F* m_pVertexData;  // malloc'd; null means rebuild
    CCPoint m_tMidpoint;
    CCPoint m_tBarChangeRate;
    bool m_bReverseDirection;
};

}  // namespace e2d

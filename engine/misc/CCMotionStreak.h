// CCMotionStreak: a textured ribbon through the positions the streak was given,
// its older points fading out over the fade time. The node itself stays at its
// origin; setting its position moves the head of the ribbon.
#pragma once

#include "base/ccTypes.h"
#include "textures/ccQuadTypes.h"
#include "nodes/CCNodeRGBA.h"
#include "sprites/CCProtocols.h"

namespace e2d {

class CCTexture2D;

class CCMotionStreak : public CCNodeRGBA, public CCTextureProtocol {
public:
    CCMotionStreak();
    // Releases the texture and frees the point buffers.
    ~CCMotionStreak() override;

    // The texture from the texture cache. Null when init fails.
    static CCMotionStreak* create(float fade, float minSeg, float stroke, const ccColor3B& color, const char* path);
    static CCMotionStreak* create(float fade, float minSeg, float stroke, const ccColor3B& color,
                                  CCTexture2D* texture);
    // A minimum segment of -1 means stroke / 5. Fails for a negative fade time
    // or when the point buffers cannot be allocated.
    bool initWithFade(float fade, float minSeg, float stroke, const ccColor3B& color, CCTexture2D* texture);

    CCTexture2D* getTexture() override { return m_pTexture; }
    void setTexture(CCTexture2D* texture) override;
    void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }

    // Moves the head; the node stays where it is.
    void setPosition(const CCPoint& position) override;
    using CCNode::setPosition;
    // Ages and drops points, and adds the head as a new point; scheduled from
    // entering the running scene until leaving it.
    void update(float delta) override;
    void onEnter() override;
    void onExit() override;
    void draw() override;

    // The ribbon has no opacity of its own: 0, and setting it does nothing.
    unsigned char getOpacity() override { return 0; }
    void setOpacity(unsigned char opacity) override {}
    void setOpacityModifyRGB(bool bValue) override {}
    bool isOpacityModifyRGB() override { return false; }

    bool isFastMode() const { return m_bFastMode; }
    void setFastMode(bool bFastMode) { m_bFastMode = bFastMode; }
    bool isStartingPositionInitialized() const { return m_bStartingPositionInitialized; }
    void setStartingPositionInitialized(bool b) { m_bStartingPositionInitialized = b; }
    // The colour of the node and of every vertex in use; alphas stay.
    void tintWithColor(const ccColor3B& colors);
    // Empties the ribbon.
    void reset() { m_uNuPoints = 0; }

    unsigned int getPointCapacity() const { return m_uMaxPoints; }
    unsigned int getPointCount() const { return m_uNuPoints; }
    const CCPoint* getPoints() const { return m_pPointVertexes; }
    const ccVertex2F* getVertices() const { return m_pVertices; }
    // Four bytes per vertex, two vertices per point.
    const unsigned char* getColors() const { return m_pColorPointer; }
    const ccTex2F* getTexCoords() const { return m_pTexCoords; }

protected:
    // Frees the five buffers.
    void freeBuffers();

    bool m_bFastMode;
    bool m_bStartingPositionInitialized;
    CCTexture2D* m_pTexture;  // retained
    ccBlendFunc m_tBlendFunc;
    CCPoint m_tPositionR;  // the head
    float m_fStroke;
    float m_fFadeDelta;  // 1 / fade time
    float m_fMinSeg;     // squared minimum distance between points
    unsigned int m_uMaxPoints;
    unsigned int m_uNuPoints;
    unsigned int m_uPreviousNuPoints;  // point count when the texture coordinates were built
    CCPoint* m_pPointVertexes;
    float* m_pPointState;  // life, 1 down to 0
    ccVertex2F* m_pVertices;
    unsigned char* m_pColorPointer;
    ccTex2F* m_pTexCoords;
};

}  // namespace e2d

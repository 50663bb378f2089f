// The progress timer: the radial fan and the bar strips built in unit
// coordinates and mapped through the sprite's quad, and their draw.
#include "misc/CCProgressTimer.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "base/CCPointExtension.h"
#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "sprites/CCSprite.h"
#include "textures/CCTexture2D.h"

namespace e2d {

namespace {

// The unit-square corners as bit pairs, read by boundaryTexCoord.
const unsigned char kProgressTextureCoords = 0x4B;
// The byte packs the four corners used by boundaryTexCoord, two bits per corner, and the count is
// how many corners there are.
const int kProgressTextureCoordsCount = 4;

// Into 0..1; a coordinate that is no number keeps the one before.
float clamp01(float v, float before) {
    // A NaN would pass through both comparisons below unchanged, so it is caught first and the
    // previous coordinate is kept, as setMidpoint relies on.
    if (std::isnan(v)) return before;
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Slides a span of the bar's box back inside the unit interval (one axis at a time).
void slideIntoUnit(float& min, float& max) {
    // The shift keeps the span's width. Example: min -0.2 and max 0.6 become 0 and 0.8. With a
    // change rate in 0..1 the span is at most 1 wide, so only one of the two shifts applies.
    if (min < 0) {
        max += -min;
        min = 0;
    }
    if (max > 1) {
        min -= max - 1;
        max = 1;
    }
}

}  // namespace

CCProgressTimer::CCProgressTimer()
    : m_eType(kCCProgressTimerTypeRadial),
      m_fPercentage(0),
      m_pSprite(nullptr),
      m_nVertexDataCount(0),
      m_pVertexData(nullptr),
      m_tMidpoint(0, 0),
      m_tBarChangeRate(0, 0),
      m_bReverseDirection(false) {}

CCProgressTimer::~CCProgressTimer() {
    clearVertexData();
    CC_SAFE_RELEASE(m_pSprite);
}

CCProgressTimer* CCProgressTimer::create(CCSprite* sp) {
    CCProgressTimer* timer = new CCProgressTimer();
    timer->initWithSprite(sp);
    timer->autorelease();
    return timer;
}

bool CCProgressTimer::initWithSprite(CCSprite* sp) {
    // m_fPercentage is already 0 here, so this returns early and builds no vertices; draw shows
    // nothing until the percentage first changes.
    setPercentage(0);
    clearVertexData();
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_eType = kCCProgressTimerTypeRadial;
    m_bReverseDirection = false;
    setMidpoint(CCPoint(0.5f, 0.5f));
    setBarChangeRate(CCPoint(1, 1));
    setSprite(sp);
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

void CCProgressTimer::setPercentage(float fPercentage) {
    // A value that is no number is no percentage: the timer stays as it is.
    if (m_fPercentage == fPercentage || std::isnan(fPercentage)) return;
    // A value is clamped after the equality test, so 150 is stored as 100.
    m_fPercentage = fPercentage < 0 ? 0 : (fPercentage > 100 ? 100 : fPercentage);
    updateProgress();
}

void CCProgressTimer::setSprite(CCSprite* pSprite) {
    if (m_pSprite == pSprite) return;
    // Retaining before releasing keeps the new sprite alive even if only the old reference held
    // it.
    CC_SAFE_RETAIN(pSprite);
    CC_SAFE_RELEASE(m_pSprite);
    m_pSprite = pSprite;
    // The vertices are discarded and not rebuilt here; updateProgress, through setPercentage,
    // builds them for the new sprite.
    if (m_pSprite) setContentSize(m_pSprite->getContentSize());
    clearVertexData();
}

void CCProgressTimer::setType(CCProgressTimerType type) {
    if (type == m_eType) return;
    clearVertexData();
    m_eType = type;
}

void CCProgressTimer::setReverseProgress(bool reverse) {
    if (m_bReverseDirection == reverse) return;
    m_bReverseDirection = reverse;
    clearVertexData();
}

void CCProgressTimer::setColor(const ccColor3B& color) {
    if (m_pSprite) m_pSprite->setColor(color);
    else CCNodeRGBA::setColor(color);
    updateColor();
}

void CCProgressTimer::setOpacity(unsigned char opacity) {
    if (m_pSprite) m_pSprite->setOpacity(opacity);
    else CCNodeRGBA::setOpacity(opacity);
    updateColor();
}

const ccColor3B& CCProgressTimer::getColor() { return m_pSprite ? m_pSprite->getColor() : CCNodeRGBA::getColor(); }

unsigned char CCProgressTimer::getOpacity() { return m_pSprite ? m_pSprite->getOpacity() : CCNodeRGBA::getOpacity(); }

void CCProgressTimer::setMidpoint(const CCPoint& point) {
    // Each axis is clamped on its own, e.g. (1.4, -2) becomes (1, 0).
    m_tMidpoint = CCPoint(clamp01(point.x, m_tMidpoint.x), clamp01(point.y, m_tMidpoint.y));
}

void CCProgressTimer::clearVertexData() {
    std::free(m_pVertexData);
    m_pVertexData = nullptr;
    m_nVertexDataCount = 0;
}

bool CCProgressTimer::allocateVertexData(int count) {
    // calloc zero-fills, so vertices not set later start zeroed. On failure the count goes back to
    // 0, so draw and updateColor see no data.
    m_pVertexData = static_cast<ccV2F_C4B_T2F*>(std::calloc(size_t(count), sizeof(ccV2F_C4B_T2F)));
    m_nVertexDataCount = m_pVertexData ? count : 0;
    return m_pVertexData != nullptr;
}

// ===== unit coordinates to vertices =====

CCPoint CCProgressTimer::boundaryTexCoord(int index) const {
    // Indices outside 0..3 give the origin rather than reading bits beyond the four pairs.
    if (index < 0 || index >= kProgressTextureCoordsCount) return CCPoint(0, 0);
    const unsigned bits = kProgressTextureCoords;
    if (m_bReverseDirection) {
        // Reversed, corners are read from the other end of the byte with the bit order within each
        // pair swapped, which walks the square in the opposite direction.
        return CCPoint(float((bits >> (7 - (index << 1))) & 1), float((bits >> (7 - ((index << 1) + 1))) & 1));
    }
    return CCPoint(float((bits >> ((index << 1) + 1)) & 1), float((bits >> (index << 1)) & 1));
}

ccTex2F CCProgressTimer::textureCoordFromAlphaPoint(CCPoint alpha) const {
    ccTex2F ret = {0, 0};
    if (!m_pSprite) return ret;
    // The quad is copied before the references below are taken, so they point into this local
    // copy.
    const ccV3F_C4B_T2F_Quad quad = m_pSprite->getQuad();
    const ccTex2F& min = quad.bl.texCoords;
    const ccTex2F& max = quad.tr.texCoords;
    // A rotated frame lies on its side in the texture: alpha x runs along v.
    if (m_pSprite->isTextureRectRotated()) alpha = CCPoint(alpha.y, alpha.x);
    // Linear blend between the bottom-left and top-right texture coordinates. Example: min.u 0.1,
    // max.u 0.3 and alpha.x 0.5 give u 0.2.
    ret.u = min.u * (1 - alpha.x) + max.u * alpha.x;
    ret.v = min.v * (1 - alpha.y) + max.v * alpha.y;
    return ret;
}

ccVertex2F CCProgressTimer::vertexFromAlphaPoint(const CCPoint& alpha) const {
    ccVertex2F ret = {0, 0};
    if (!m_pSprite) return ret;
    const ccV3F_C4B_T2F_Quad quad = m_pSprite->getQuad();
    const ccVertex3F& min = quad.bl.vertices;
    const ccVertex3F& max = quad.tr.vertices;
    // Same blend over the quad's positions, so a unit point lands at the matching place on the
    // sprite.
    ret.x = min.x * (1 - alpha.x) + max.x * alpha.x;
    ret.y = min.y * (1 - alpha.y) + max.y * alpha.y;
    return ret;
}

void CCProgressTimer::setVertex(int index, const CCPoint& alpha) {
    m_pVertexData[index].texCoords = textureCoordFromAlphaPoint(alpha);
    m_pVertexData[index].vertices = vertexFromAlphaPoint(alpha);
}

void CCProgressTimer::updateColor() {
    if (!m_pSprite || !m_pVertexData) return;
    // Every vertex takes the top-left corner's colour, which carries the sprite's colour and
    // opacity.
    const ccColor4B colour = m_pSprite->getQuad().tl.colors;
    for (int i = 0; i < m_nVertexDataCount; ++i) m_pVertexData[i].colors = colour;
}

void CCProgressTimer::updateProgress() {
    switch (m_eType) {
        case kCCProgressTimerTypeRadial: updateRadial(); break;
        case kCCProgressTimerTypeBar: updateBar(); break;
        default: break;
    }
}

// ===== the radial fan =====

void CCProgressTimer::updateRadial() {
    if (!m_pSprite) return;
    const float alpha = m_fPercentage / 100.f;
    // A full turn scaled by the percentage. Unreversed, rotating by the rest of the turn leaves
    // percentagePt alpha of a turn the other way from topMid.
    const float angle = 6.2831855f * (m_bReverseDirection ? alpha : 1.f - alpha);
    const CCPoint topMid(m_tMidpoint.x, 1.f);
    const CCPoint percentagePt = ccpRotateByAngle(topMid, m_tMidpoint, angle);

    int index = 0;
    CCPoint hit = topMid;
    // At 100% all four corners are used and hit stays at topMid, closing the fan. At 0% index
    // stays 0, which gives three vertices: the midpoint and topMid twice, so nothing is drawn.
    if (alpha == 1.f) {
        index = 4;
    } else if (alpha != 0.f) {
        float minT = FLT_MAX;
        // Five edges: the top one is split at the top middle.
        for (int i = 0; i <= kProgressTextureCoordsCount; ++i) {
            CCPoint edgeA = boundaryTexCoord(i % kProgressTextureCoordsCount);
            CCPoint edgeB = boundaryTexCoord((i + kProgressTextureCoordsCount - 1) % kProgressTextureCoordsCount);
            // Edges 0 and 4 are the two parts of the edge between corners 0 and 3, split at the
            // fraction 1 - midpoint.x. The s test below keeps a hit on a split edge to its own
            // part.
            if (i == 0) edgeB = edgeA + (edgeB - edgeA) * (1 - m_tMidpoint.x);
            if (i == 4) edgeA = edgeA + (edgeB - edgeA) * (1 - m_tMidpoint.x);
            float s = 0, t = 0;
            if (!ccpLineIntersect(edgeA, edgeB, m_tMidpoint, percentagePt, &s, &t)) continue;
            if ((i == 0 || i == 4) && !(s >= 0 && s <= 1)) continue;
            // t is the distance along the ray from the midpoint through percentagePt. The smallest
            // t that is not negative is the square's edge that the sweep reaches first, and index
            // records that edge.
            if (t >= 0 && t < minT) {
                minT = t;
                index = i;
            }
        }
        hit = m_tMidpoint + (percentagePt - m_tMidpoint) * minT;
    }

    // The fan has the midpoint, topMid, the index corners passed, and the hit point. While the
    // sweep stays on the same edge only the last vertex moves, so the rest are kept.
    const bool sameCount = index + 3 == m_nVertexDataCount;
    if (!sameCount) clearVertexData();
    if (!m_pVertexData && !allocateVertexData(index + 3)) return;
    updateColor();
    if (!sameCount) {
        setVertex(0, m_tMidpoint);
        setVertex(1, topMid);
        for (int i = 0; i < index; ++i) setVertex(i + 2, boundaryTexCoord(i));
    }
    setVertex(m_nVertexDataCount - 1, hit);
}

// ===== the bar =====

void CCProgressTimer::updateBar() {
    if (!m_pSprite) return;
    const float alpha = m_fPercentage / 100.f;
    // Half the bar's size on each axis. At rate 1 it grows with the percentage; at rate 0 it stays
    // full. Example: midpoint (0, 0.5), rate (1, 0) and 50% give offset (0.25, 0.5), span x
    // -0.25..0.25 and y 0..1; sliding moves x to 0..0.5.
    const CCPoint alphaOffset = CCPoint((1 - m_tBarChangeRate.x) + alpha * m_tBarChangeRate.x,
                                        (1 - m_tBarChangeRate.y) + alpha * m_tBarChangeRate.y) *
                                0.5f;
    CCPoint min = m_tMidpoint - alphaOffset;
    CCPoint max = m_tMidpoint + alphaOffset;
    slideIntoUnit(min.x, max.x);
    slideIntoUnit(min.y, max.y);

    // The reversed bar needs twice the vertices: built for the other
    // direction, the data is the wrong size and is made again.
    const int count = m_bReverseDirection ? 8 : 4;
    if (m_nVertexDataCount != count) clearVertexData();
    if (!m_pVertexData) {
        if (!allocateVertexData(count)) return;
        // Reversed, vertices 0 and 1 sit on the left edge and 6 and 7 on the right. Vertices 2 to
        // 5 are the bar's sides, so the two strips cover everything outside the bar's span.
        if (m_bReverseDirection) {
            setVertex(0, CCPoint(0, 1));
            setVertex(1, CCPoint(0, 0));
            setVertex(6, CCPoint(1, 1));
            setVertex(7, CCPoint(1, 0));
        }
    }
    const int first = m_bReverseDirection ? 2 : 0;
    setVertex(first + 0, CCPoint(min.x, max.y));
    setVertex(first + 1, CCPoint(min.x, min.y));
    setVertex(first + 2, CCPoint(max.x, max.y));
    setVertex(first + 3, CCPoint(max.x, min.y));
    updateColor();
}

// ===== drawing =====

void CCProgressTimer::draw() {
    if (!m_pVertexData || !m_pSprite || !m_pShaderProgram) return;
    // The attribute offsets below follow ccV2F_C4B_T2F: position at byte 0, the four colour bytes
    // at 8, texture coordinates at 12.
    ccGLEnable(static_cast<ccGLServerState>(m_eGLServerState));
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    const ccBlendFunc blend = m_pSprite->getBlendFunc();
    ccGLBlendFunc(blend.src, blend.dst);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    CCTexture2D* texture = m_pSprite->getTexture();
    ccGLBindTexture2D(texture ? texture->getName() : 0);

    const GLsizei stride = sizeof(ccV2F_C4B_T2F);
    const char* base = reinterpret_cast<const char*>(m_pVertexData);
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride, base);
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride, base + 12);
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + 8);

    if (m_eType == kCCProgressTimerTypeRadial) {
        glDrawArrays(GL_TRIANGLE_FAN, 0, m_nVertexDataCount);
    } else if (m_nVertexDataCount != 8) {
        // One strip; the two-strip form of a reversed bar goes by the vertices it
        // was built with, since the direction flag alone may change before a rebuild.
        glDrawArrays(GL_TRIANGLE_STRIP, 0, m_nVertexDataCount);
    } else {
        glDrawArrays(GL_TRIANGLE_STRIP, 0, m_nVertexDataCount / 2);
        glDrawArrays(GL_TRIANGLE_STRIP, 4, m_nVertexDataCount / 2);
        // The second glDrawArrays call is counted here, on top of the count below.
        CC_INCREMENT_GL_DRAWS(1);
    }
    CC_INCREMENT_GL_DRAWS(1);
}

}  // namespace e2d

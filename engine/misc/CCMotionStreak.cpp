// The motion streak: point ageing and compaction, adding the head, the strip's
// vertices, colours and texture coordinates, and its draw.
#include "misc/CCMotionStreak.h"

#include <cstdlib>
#include <cstring>

#include "base/CCPointExtension.h"
#include "base/ccVertex.h"
#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "sprites/ccCreate.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace e2d {

namespace {

// Points one buffer can hold at most: keeps the sizes far from overflow.
const float kMaxPoints = float(1 << 24);

}  // namespace

// Every buffer pointer starts null and m_uMaxPoints at 0, so onEnter does not schedule updates and
// draw draws nothing until initWithFade has succeeded.
CCMotionStreak::CCMotionStreak()
    : m_bFastMode(false),
      m_bStartingPositionInitialized(false),
      m_pTexture(nullptr),
      m_tBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
      m_tPositionR(0, 0),
      m_fStroke(0),
      m_fFadeDelta(0),
      m_fMinSeg(0),
      m_uMaxPoints(0),
      m_uNuPoints(0),
      m_uPreviousNuPoints(0),
      m_pPointVertexes(nullptr),
      m_pPointState(nullptr),
      m_pVertices(nullptr),
      m_pColorPointer(nullptr),
      m_pTexCoords(nullptr) {}

CCMotionStreak::~CCMotionStreak() {
    CC_SAFE_RELEASE(m_pTexture);
    freeBuffers();
}

// Each pointer is set back to null after it is freed, so a re-init followed by the destructor
// never frees the same block twice.
void CCMotionStreak::freeBuffers() {
    std::free(m_pPointState);
    std::free(m_pPointVertexes);
    std::free(m_pVertices);
    std::free(m_pColorPointer);
    std::free(m_pTexCoords);
    m_pPointState = nullptr;
    m_pPointVertexes = nullptr;
    m_pVertices = nullptr;
    m_pColorPointer = nullptr;
    m_pTexCoords = nullptr;
}

CCMotionStreak* CCMotionStreak::create(float fade, float minSeg, float stroke, const ccColor3B& color,
                                       const char* path) {
    // A null texture from the cache is still accepted; draw then binds texture 0.
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path);
    return create(fade, minSeg, stroke, color, texture);
}

CCMotionStreak* CCMotionStreak::create(float fade, float minSeg, float stroke, const ccColor3B& color,
                                       CCTexture2D* texture) {
    return ccCreateWith<CCMotionStreak>(
        [&](CCMotionStreak* p) { return p->initWithFade(fade, minSeg, stroke, color, texture); });
}

// The capacity is fade * 60 points plus two. For example, a fade of 0.5 gives 32 points: 32 life
// and point entries, and 64 vertex, texture coordinate and colour entries.
bool CCMotionStreak::initWithFade(float fade, float minSeg, float stroke, const ccColor3B& color,
                                  CCTexture2D* texture) {
    // A negative (or not-a-number) fade time has no meaning; one beyond the
    // buffers' limit cannot be held.
    if (!(fade >= 0) || fade * 60 >= kMaxPoints) return false;

    CCNode::setPosition(CCPoint(0, 0));
    setAnchorPoint(CCPoint(0, 0));
    ignoreAnchorPointForPosition(true);
    m_bStartingPositionInitialized = false;
    m_tPositionR = CCPoint(0, 0);
    m_bFastMode = true;
    // A stroke of 10 with minSeg -1 gives 2. It is stored squared (4), so update can compare
    // squared distances without a square root.
    if (minSeg == -1.0f) minSeg = stroke / 5.0f;
    m_fMinSeg = minSeg * minSeg;
    m_fStroke = stroke;
    m_fFadeDelta = 1.0f / fade;
    m_uMaxPoints = static_cast<unsigned int>(fade * 60.0f) + 2;
    m_uNuPoints = 0;
    m_uPreviousNuPoints = 0;

    // Any buffers from an earlier init are freed first. Because calloc zeroes memory, every
    // colour, including its alpha, starts at 0.
    freeBuffers();
    m_pPointState = static_cast<float*>(std::calloc(m_uMaxPoints, sizeof(float)));
    m_pPointVertexes = static_cast<CCPoint*>(std::calloc(m_uMaxPoints, sizeof(CCPoint)));
    m_pVertices = static_cast<ccVertex2F*>(std::calloc(m_uMaxPoints * 2, sizeof(ccVertex2F)));
    m_pTexCoords = static_cast<ccTex2F*>(std::calloc(m_uMaxPoints * 2, sizeof(ccTex2F)));
    m_pColorPointer = static_cast<unsigned char*>(std::calloc(m_uMaxPoints * 2, 4));
    // On failure the capacity drops to 0, which keeps onEnter from scheduling update over the
    // missing buffers.
    if (!m_pPointState || !m_pPointVertexes || !m_pVertices || !m_pTexCoords || !m_pColorPointer) {
        freeBuffers();
        m_uMaxPoints = 0;
        return false;
    }

    m_tBlendFunc.src = GL_SRC_ALPHA;
    m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    setTexture(texture);
    setColor(color);
    // The scheduler holds its targets: a streak is scheduled while it runs (see
    // onEnter), so that one never shown is not kept alive by its update.
    if (m_bRunning) scheduleUpdate();
    return true;
}

void CCMotionStreak::onEnter() {
    // The update is scheduled only when the buffers exist. onExit unschedules it in every case.
    if (m_uMaxPoints > 0) scheduleUpdate();
    CCNodeRGBA::onEnter();
}

void CCMotionStreak::onExit() {
    m_pScheduler->unscheduleUpdateForTarget(this);
    CCNodeRGBA::onExit();
}

void CCMotionStreak::setTexture(CCTexture2D* texture) {
    if (m_pTexture == texture) return;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
}

// The node is not moved. The point becomes the head that the next update may append, and the first
// call lets updates start.
void CCMotionStreak::setPosition(const CCPoint& position) {
    m_bStartingPositionInitialized = true;
    m_tPositionR = position;
}

void CCMotionStreak::tintWithColor(const ccColor3B& colors) {
    setColor(colors);
    // Each point has two vertices of four bytes each, so i runs over vertices. Only the RGB bytes
    // are replaced; the alpha at i*4+3 stays.
    for (unsigned int i = 0; i < m_uNuPoints * 2; ++i) {
        m_pColorPointer[i * 4] = colors.r;
        m_pColorPointer[i * 4 + 1] = colors.g;
        m_pColorPointer[i * 4 + 2] = colors.b;
    }
}

void CCMotionStreak::update(float delta) {
    if (!m_bStartingPositionInitialized) return;
    // Scaling by 1/fade makes a life of 1 last one fade time. With a fade of 0.5 and a delta of
    // 1/60, each update takes 2/60 from a point, so it lasts 30 updates.
    delta *= m_fFadeDelta;

    // Age the points; survivors move down over the dropped ones.
    unsigned int mov = 0;
    // mov counts the points dropped so far, and each survivor at i moves to i - mov. For example,
    // lives [0.02, 0.5, 0.01, 0.8] minus 0.03 leave 0.47 at index 0 and 0.77 at index 1, and the
    // count becomes 2.
    for (unsigned int i = 0; i < m_uNuPoints; ++i) {
        m_pPointState[i] -= delta;
        if (m_pPointState[i] <= 0) {
            ++mov;
            continue;
        }
        const unsigned int newIdx = i - mov;
        if (mov > 0) {
            m_pPointState[newIdx] = m_pPointState[i];
            m_pPointVertexes[newIdx] = m_pPointVertexes[i];
            m_pVertices[newIdx * 2] = m_pVertices[i * 2];
            m_pVertices[newIdx * 2 + 1] = m_pVertices[i * 2 + 1];
            // Only the three RGB bytes of each vertex are copied, because the alpha is rewritten
            // just below from the remaining life.
            std::memcpy(m_pColorPointer + newIdx * 8, m_pColorPointer + i * 8, 3);
            std::memcpy(m_pColorPointer + newIdx * 8 + 4, m_pColorPointer + i * 8 + 4, 3);
        }
        // The alpha follows the life, so a life of 0.5 gives 127.
        const unsigned char alpha = static_cast<unsigned char>(static_cast<int>(m_pPointState[newIdx] * 255.0f));
        m_pColorPointer[newIdx * 8 + 3] = alpha;
        m_pColorPointer[newIdx * 8 + 7] = alpha;
    }
    m_uNuPoints -= mov;

    // Add the head when it moved far enough from the last points.
    bool appendNewPoint = m_uNuPoints < m_uMaxPoints;
    if (appendNewPoint && m_uNuPoints > 0) {
        const CCPoint& last = m_pPointVertexes[m_uNuPoints - 1];
        // The head is skipped when it is too close to the last point, or within twice the squared
        // minimum of the point before it.
        if (ccpDistanceSQ(last, m_tPositionR) < m_fMinSeg) {
            appendNewPoint = false;
        } else if (m_uNuPoints > 1) {
            const CCPoint& beforeLast = m_pPointVertexes[m_uNuPoints - 2];
            if (ccpDistanceSQ(beforeLast, m_tPositionR) < m_fMinSeg * 2.0f) appendNewPoint = false;
        }
    }
    if (appendNewPoint) {
        const unsigned int n = m_uNuPoints;
        m_pPointVertexes[n] = m_tPositionR;
        // A new point starts at full life, with alpha 255 and the displayed colour.
        m_pPointState[n] = 1.0f;
        for (unsigned int k = 0; k < 2; ++k) {
            unsigned char* c = m_pColorPointer + n * 8 + k * 4;
            c[0] = _displayedColor.r;
            c[1] = _displayedColor.g;
            c[2] = _displayedColor.b;
            c[3] = 255;
        }
        // In fast mode only the new point's vertices are built. When the second point arrives,
        // both points are built from index 0. A lone first point gets none yet.
        if (m_bFastMode) {
            if (n > 1)
                ccVertexLineToPolygon(m_pPointVertexes, m_fStroke, m_pVertices, n, 1);
            else if (n == 1)
                ccVertexLineToPolygon(m_pPointVertexes, m_fStroke, m_pVertices, 0, 2);
        }
        m_uNuPoints = n + 1;
    }
    // Outside fast mode, every point's vertices are rebuilt on each update.
    if (!m_bFastMode) ccVertexLineToPolygon(m_pPointVertexes, m_fStroke, m_pVertices, 0, m_uNuPoints);

    // Texture coordinates run along the ribbon; rebuilt when the count changed.
    if (m_uNuPoints && m_uPreviousNuPoints != m_uNuPoints) {
        const float texDelta = 1.0f / m_uNuPoints;
        for (unsigned int i = 0; i < m_uNuPoints; ++i) {
            m_pTexCoords[i * 2] = ccTex2F{0, texDelta * i};
            m_pTexCoords[i * 2 + 1] = ccTex2F{1, texDelta * i};
        }
        m_uPreviousNuPoints = m_uNuPoints;
    }
}

void CCMotionStreak::draw() {
    // A strip needs at least two points, that is four vertices.
    if (m_uNuPoints <= 1 || !m_pShaderProgram) return;
    ccGLEnable(static_cast<ccGLServerState>(m_eGLServerState));
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    ccGLBindTexture2D(m_pTexture ? m_pTexture->getName() : 0);
    // The three buffers are read tightly packed. Colours are normalised bytes.
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, m_pVertices);
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, m_pTexCoords);
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, m_pColorPointer);
    // Each point contributes two vertices.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(m_uNuPoints * 2));
    CC_INCREMENT_GL_DRAWS(1);
}

}  // namespace e2d

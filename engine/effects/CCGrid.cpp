// Grids: the capture around a node's drawing (CCGridBase) and the two meshes.
#include "effects/CCGrid.h"

#include <cmath>
#include <cstring>
#include <new>

#include "base/ccAutoreleased.h"
#include "base/ccUtils.h"
#include "director/CCDirector.h"
#include "effects/CCGrabber.h"
#include "gl/CCConfiguration.h"
#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "kmmath/kmGLMatrix.h"
#include "kmmath/kmMat4.h"
#include "nodes/CCCamera.h"
#include "nodes/CCNode.h"
#include "platform/CCCommon.h"
#include "textures/CCTexture2D.h"

namespace e2d {

namespace {

// Only whole numbers from 1 to kMaxCells pass. 0, 2.5 and NaN are refused (every comparison with
// NaN is false), so a grid always has at least one column and one row.
bool isWholeCount(float v) { return v >= 1 && v <= float(CCGridBase::kMaxCells) && std::floor(v) == v; }

}  // namespace

// ===== CCGridBase =====

CCGridBase::~CCGridBase() {
    // Each pointer holds one reference taken by initWithSize. Either may still be null when init
    // stopped early.
    if (m_pTexture) m_pTexture->release();
    if (m_pGrabber) m_pGrabber->release();
}

bool CCGridBase::initWithSize(const CCSize& gridSize) {
    const CCSize s = CCDirector::sharedDirector()->getWinSizeInPixels();
    // The negated form also refuses a NaN size. It also makes sure each side is at least one pixel
    // before the unsigned casts below.
    if (!(s.width >= 1 && s.height >= 1)) return false;
    // The capture is a texture of the window's size (its next power of two): one beyond
    // the largest the GL takes is refused before any GL call.
    const float fMax = float(CCConfiguration::sharedConfiguration()->getMaxTextureSize());
    // The float comparisons run first, so the casts to unsigned only see in-range values. Example:
    // with a 2048 limit, a 960 x 640 window needs 1024 x 1024 and passes; with a 1024 limit, a
    // 1100-pixel-wide window needs 2048 and is refused.
    if (!(s.width <= fMax && s.height <= fMax) || ccNextPOT(unsigned(s.width)) > unsigned(fMax) ||
        ccNextPOT(unsigned(s.height)) > unsigned(fMax)) {
        CCLog("grid: a %g x %g window is beyond the largest texture (%g); no grid", double(s.width),
              double(s.height), double(fMax));
        return false;
    }
    const unsigned int w = ccNextPOT(static_cast<unsigned int>(s.width));
    const unsigned int h = ccNextPOT(static_cast<unsigned int>(s.height));
    // Room for zeroed RGBA bytes: 1024 x 1024 x 4 is 4 MiB. With nothrow, an allocation failure
    // becomes a false return instead of an exception.
    unsigned char* data = new (std::nothrow) unsigned char[size_t(w) * h * 4];
    if (!data) return false;
    std::memset(data, 0, size_t(w) * h * 4);
    CCTexture2D* pTexture = new CCTexture2D();
    // The content size is the window size, which is at most the power-of-two pixel size.
    // calculateVertexPoints divides by the pixel size, so texture coordinates stop at the content
    // edge.
    const bool made = pTexture->initWithData(data, kCCTexture2DPixelFormat_RGBA8888, w, h, s);
    // The buffer is freed whether or not the texture was made.
    delete[] data;
    const bool ok = made && initWithSize(gridSize, pTexture, false);
    // Drops the reference from new. The other initWithSize retained the texture, so on success the
    // grid alone keeps it alive.
    pTexture->release();
    return ok;
}

// Each side must pass isWholeCount, and so must the cell count as a whole. This bounds cellCount
// and every mesh array sized from it.
bool CCGridBase::isValidGridSize(const CCSize& gridSize) {
    return isWholeCount(gridSize.width) && isWholeCount(gridSize.height) &&
           gridSize.width * gridSize.height <= float(kMaxCells);
}

bool CCGridBase::initWithSize(const CCSize& gridSize, CCTexture2D* pTexture, bool bFlipped) {
    // On refusal no field is touched, so a grid that was already set up keeps its old mesh.
    if (!pTexture || !isValidGridSize(gridSize)) {
        CCLog("grid: refused size %g x %g", double(gridSize.width), double(gridSize.height));
        return false;
    }
    // A freshly initialised grid starts inactive with no reuse pending.
    m_bActive = false;
    m_nReuseGrid = 0;
    m_sGridSize = gridSize;
    // Retain before release, so passing in the texture already held cannot free it in between.
    pTexture->retain();
    if (m_pTexture) m_pTexture->release();
    m_pTexture = pTexture;
    m_bIsTextureFlipped = bFlipped;
    const CCSize content = m_pTexture->getContentSize();
    // Example: content of 960 x 640 with a 10 x 8 grid gives cells of 96 x 80.
    m_obStep = CCPoint(content.width / gridSize.width, content.height / gridSize.height);
    if (m_pGrabber) m_pGrabber->release();
    m_pGrabber = new CCGrabber();
    // On failure the fields set above stay as they are; the destructor releases the grabber and
    // the texture.
    if (!m_pGrabber->grab(m_pTexture)) {
        CCLog("grid: the capture framebuffer is not complete");
        return false;
    }
    m_pShaderProgram = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture);
    // This runs last because the mesh needs the texture, the step and the flip set above. Each
    // subclass fills its own arrays here.
    calculateVertexPoints();
    return true;
}

void CCGridBase::setActive(bool bActive) {
    m_bActive = bActive;
    // When the grid is switched off, re-applying the director's own projection puts its viewport
    // and matrices back in place of set2DProjection's.
    if (!bActive) {
        CCDirector* pDirector = CCDirector::sharedDirector();
        pDirector->setProjection(pDirector->getProjection());
    }
}

void CCGridBase::setTextureFlipped(bool bFlipped) {
    // There is no rebuild when the flag is unchanged. A rebuild also resets the rest vertices to
    // the flat mesh, discarding any displacement.
    if (m_bIsTextureFlipped == bFlipped) return;
    m_bIsTextureFlipped = bFlipped;
    calculateVertexPoints();
}

unsigned int CCGridBase::cellCount() const {
    // The result is exact: both sides are whole numbers and their product is at most kMaxCells.
    return static_cast<unsigned int>(m_sGridSize.width * m_sGridSize.height);
}

bool CCGridBase::contains(const CCPoint& pos, bool points) const {
    // Tiles need floor(x) < columns. Grid points (points true) allow one more each way. Example
    // for 4 x 3: point (4, 3) is inside, tile (4, 3) is not.
    const float extra = points ? 1.0f : 0.0f;
    return pos.x >= 0 && pos.y >= 0 && std::floor(pos.x) < m_sGridSize.width + extra &&
           std::floor(pos.y) < m_sGridSize.height + extra;
}

void CCGridBase::set2DProjection() {
    const CCSize size = CCDirector::sharedDirector()->getWinSizeInPixels();
    // The viewport covers the whole window in pixels, and the ortho box is 0..w by 0..h. One unit
    // is one pixel, with the origin at the bottom left, while the node draws into the capture.
    glViewport(0, 0, static_cast<GLsizei>(size.width), static_cast<GLsizei>(size.height));
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmMat4 ortho;
    kmMat4Ortho(&ortho, 0, size.width, 0, size.height, -1, 1);
    kmGLMultMatrix(&ortho);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    ccSetProjectionMatrixDirty();
}

void CCGridBase::beforeDraw() {
    // Saved before set2DProjection replaces the projection; afterDraw restores it.
    m_directorProjection = CCDirector::sharedDirector()->getProjection();
    set2DProjection();
    // The redirect comes last, so the 2D projection is in force for the whole capture.
    m_pGrabber->beforeRender(m_pTexture);
}

void CCGridBase::afterDraw(CCNode* pTarget) {
    // The capture is unbound before the projection is restored, so the mesh draws to the target
    // that was bound before.
    m_pGrabber->afterRender(m_pTexture);
    CCDirector::sharedDirector()->setProjection(static_cast<ccDirectorProjection>(m_directorProjection));
    CCCamera* pCamera = pTarget ? pTarget->getCamera() : nullptr;
    // The camera is applied around the anchor: move to the anchor, locate, move back. This way the
    // view turns about the node's anchor rather than its origin.
    if (pCamera && pCamera->isDirty()) {
        const CCPoint& anchor = pTarget->getAnchorPointInPoints();
        kmGLTranslatef(anchor.x, anchor.y, 0);
        pCamera->locate();
        kmGLTranslatef(-anchor.x, -anchor.y, 0);
    }
    // The mesh samples the captured texture.
    ccGLBindTexture2D(m_pTexture->getName());
    // A bent mesh can overlap itself (a page turn curls over its own page): it is drawn
    // with the director's depth test against the frame's depth buffer (cleared with each
    // frame), so the nearer part shows; the test is put back as it was.
    const bool bDepthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    if (!bDepthTest) CCDirector::sharedDirector()->setDepthTest(true);
    blit();
    if (!bDepthTest) CCDirector::sharedDirector()->setDepthTest(false);
}

namespace {

// Draws n indices of the mesh with the grid's program, from client memory.
void drawMesh(CCGLProgram* pProgram, const void* vertices, const void* texCoords, const unsigned short* indices,
              size_t n) {
    // Positions are 3 floats per vertex and texture coordinates 2, read straight from the client
    // arrays.
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
    pProgram->use();
    pProgram->setUniformsForBuiltins();
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, 0, vertices);
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    // n counts indices, six per cell (two triangles).
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n), GL_UNSIGNED_SHORT, indices);
    CC_INCREMENT_GL_DRAWS(1);
}

// The texture v of a vertex height y.
float texV(float y, float imageHeight, float height, bool flipped) {
    // Example: for a 1024-high texture holding a 640-high image, y = 0 gives 0 unflipped and 0.625
    // flipped; y = 640 gives 0.625 and 0.
    return flipped ? (imageHeight - y) / height : y / height;
}

}  // namespace

// ===== CCGrid3D =====

CCGrid3D* CCGrid3D::create(const CCSize& gridSize) {
    CCGrid3D* pRet = new CCGrid3D();
    return ccAutoreleasedOrNull(pRet, pRet->initWithSize(gridSize));
}

CCGrid3D* CCGrid3D::create(const CCSize& gridSize, CCTexture2D* pTexture, bool bFlipped) {
    CCGrid3D* pRet = new CCGrid3D();
    return ccAutoreleasedOrNull(pRet, pRet->initWithSize(gridSize, pTexture, bFlipped));
}

long CCGrid3D::index(const CCPoint& pos) const {
    if (!contains(pos, true)) return -1;
    // Grid points are stored column by column, rows + 1 per column. Example for a 4 x 3 grid:
    // point (2, 1) is 2 * 4 + 1 = 9.
    const long i = static_cast<long>(pos.x * (m_sGridSize.height + 1) + pos.y);
    // Also refuses any index past the array, for instance while calculateVertexPoints has not yet
    // filled it.
    return i >= 0 && i < static_cast<long>(m_vertices.size()) ? i : -1;
}

ccVertex3F CCGrid3D::vertex(const CCPoint& pos) {
    const long i = index(pos);
    // Outside the grid the answer is a zero vertex, not an error.
    return i < 0 ? vertex3(0, 0, 0) : m_vertices[size_t(i)];
}

ccVertex3F CCGrid3D::originalVertex(const CCPoint& pos) {
    const long i = index(pos);
    return i < 0 ? vertex3(0, 0, 0) : m_originalVertices[size_t(i)];
}

void CCGrid3D::setVertex(const CCPoint& pos, const ccVertex3F& vertex) {
    const long i = index(pos);
    // Stores outside the grid are ignored.
    if (i >= 0) m_vertices[size_t(i)] = vertex;
}

void CCGrid3D::blit() {
    // Draws the current (displaced) vertices through the fixed index list.
    drawMesh(m_pShaderProgram, m_vertices.data(), m_texCoordinates.data(), m_indices.data(), size_t(cellCount()) * 6);
}

void CCGrid3D::reuse() {
    // Only while the reuse count is positive: the current vertices become the rest state, so the
    // next effect starts from where this one left the mesh. Each call uses up one count.
    if (m_nReuseGrid <= 0) return;
    m_originalVertices = m_vertices;
    --m_nReuseGrid;
}

void CCGrid3D::calculateVertexPoints() {
    const float width = float(m_pTexture->getPixelsWide());
    const float height = float(m_pTexture->getPixelsHigh());
    const float imageHeight = m_pTexture->getContentSizeInPixels().height;
    const unsigned int columns = unsigned(m_sGridSize.width), rows = unsigned(m_sGridSize.height);
    // Example for 4 x 3: 20 points, 12 cells, 72 indices.
    const size_t points = size_t(columns + 1) * (rows + 1);
    m_vertices.assign(points, vertex3(0, 0, 0));
    m_texCoordinates.assign(points, tex2(0, 0));
    m_indices.assign(size_t(columns) * rows * 6, 0);

    for (unsigned int x = 0; x < columns; ++x) {
        for (unsigned int y = 0; y < rows; ++y) {
            // Cells are stored row by row in the index array, while points are stored column by
            // column.
            const size_t cell = size_t(y) * columns + x;
            const float x1 = x * m_obStep.x, x2 = x1 + m_obStep.x;
            const float y1 = y * m_obStep.y, y2 = y1 + m_obStep.y;
            // Example with 3 rows, cell (0, 0): a = 0, b = 4, c = 5, d = 1. The triangles (a, b,
            // d) and (b, c, d) share the edge b-d.
            const unsigned short a = static_cast<unsigned short>(x * (rows + 1) + y);
            const unsigned short b = static_cast<unsigned short>((x + 1) * (rows + 1) + y);
            const unsigned short c = static_cast<unsigned short>((x + 1) * (rows + 1) + y + 1);
            const unsigned short d = static_cast<unsigned short>(x * (rows + 1) + y + 1);
            const unsigned short six[6] = {a, b, d, b, c, d};
            std::memcpy(&m_indices[6 * cell], six, sizeof(six));
            const unsigned short corner[4] = {a, b, c, d};
            const float px[4] = {x1, x2, x2, x1}, py[4] = {y1, y1, y2, y2};
            for (int k = 0; k < 4; ++k) {
                // A corner shared by up to four cells is written by each of them, always with the
                // same values.
                m_vertices[corner[k]] = vertex3(px[k], py[k], 0);
                m_texCoordinates[corner[k]] =
                    tex2(px[k] / width, texV(py[k], imageHeight, height, m_bIsTextureFlipped));
            }
        }
    }
    // The flat mesh is also the rest state, so each rebuild discards earlier displacement.
    m_originalVertices = m_vertices;
}

// ===== CCTiledGrid3D =====

CCTiledGrid3D* CCTiledGrid3D::create(const CCSize& gridSize) {
    CCTiledGrid3D* pRet = new CCTiledGrid3D();
    return ccAutoreleasedOrNull(pRet, pRet->initWithSize(gridSize));
}

CCTiledGrid3D* CCTiledGrid3D::create(const CCSize& gridSize, CCTexture2D* pTexture, bool bFlipped) {
    CCTiledGrid3D* pRet = new CCTiledGrid3D();
    return ccAutoreleasedOrNull(pRet, pRet->initWithSize(gridSize, pTexture, bFlipped));
}

long CCTiledGrid3D::index(const CCPoint& pos) const {
    if (!contains(pos, false)) return -1;
    // Tiles are stored column by column, rows per column. Example for a 4 x 3 grid: tile (2, 1) is
    // 2 * 3 + 1 = 7.
    const long i = static_cast<long>(pos.x * m_sGridSize.height + pos.y);
    return i >= 0 && i < static_cast<long>(m_vertices.size()) ? i : -1;
}

ccQuad3 CCTiledGrid3D::tile(const CCPoint& pos) {
    const long i = index(pos);
    // Outside the grid the answer is a zeroed quad.
    return i < 0 ? ccQuad3{} : m_vertices[size_t(i)];
}

ccQuad3 CCTiledGrid3D::originalTile(const CCPoint& pos) {
    const long i = index(pos);
    return i < 0 ? ccQuad3{} : m_originalVertices[size_t(i)];
}

void CCTiledGrid3D::setTile(const CCPoint& pos, const ccQuad3& coords) {
    const long i = index(pos);
    if (i >= 0) m_vertices[size_t(i)] = coords;
}

void CCTiledGrid3D::blit() {
    drawMesh(m_pShaderProgram, m_vertices.data(), m_texCoordinates.data(), m_indices.data(), size_t(cellCount()) * 6);
}

void CCTiledGrid3D::reuse() {
    if (m_nReuseGrid <= 0) return;
    // As in CCGrid3D: the current tiles become the rest state while the reuse count lasts.
    m_originalVertices = m_vertices;
    --m_nReuseGrid;
}

void CCTiledGrid3D::calculateVertexPoints() {
    const float width = float(m_pTexture->getPixelsWide());
    const float height = float(m_pTexture->getPixelsHigh());
    const float imageHeight = m_pTexture->getContentSizeInPixels().height;
    const unsigned int columns = unsigned(m_sGridSize.width), rows = unsigned(m_sGridSize.height);
    // Example for 4 x 3: 12 tiles, 48 texture coordinates, 72 indices.
    const size_t n = size_t(columns) * rows;
    m_vertices.assign(n, ccQuad3{});
    m_texCoordinates.assign(n * 4, tex2(0, 0));
    m_indices.assign(n * 6, 0);

    size_t k = 0;
    for (unsigned int x = 0; x < columns; ++x) {
        for (unsigned int y = 0; y < rows; ++y, ++k) {
            const float x1 = x * m_obStep.x, x2 = x1 + m_obStep.x;
            const float y1 = y * m_obStep.y, y2 = y1 + m_obStep.y;
            // Each tile has its own four corners, so neighbouring tiles can move apart
            // independently.
            ccQuad3& q = m_vertices[k];
            q.bl = vertex3(x1, y1, 0);
            q.br = vertex3(x2, y1, 0);
            q.tl = vertex3(x1, y2, 0);
            q.tr = vertex3(x2, y2, 0);
            const float t1 = texV(y1, imageHeight, height, m_bIsTextureFlipped);
            const float t2 = texV(y2, imageHeight, height, m_bIsTextureFlipped);
            // Coordinates go in the order bl, br, tl, tr, matching the corners set above, so entry
            // 4k + j belongs to corner j of tile k.
            m_texCoordinates[4 * k] = tex2(x1 / width, t1);
            m_texCoordinates[4 * k + 1] = tex2(x2 / width, t1);
            m_texCoordinates[4 * k + 2] = tex2(x1 / width, t2);
            m_texCoordinates[4 * k + 3] = tex2(x2 / width, t2);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        // Tile i uses vertices 4i to 4i + 3. Its triangles are (bl, br, tl) and (br, tl, tr).
        const unsigned short b = static_cast<unsigned short>(4 * i);
        const unsigned short six[6] = {b, static_cast<unsigned short>(b + 1), static_cast<unsigned short>(b + 2),
                                       static_cast<unsigned short>(b + 1), static_cast<unsigned short>(b + 2),
                                       static_cast<unsigned short>(b + 3)};
        std::memcpy(&m_indices[6 * i], six, sizeof(six));
    }
    // As with the continuous mesh, the freshly laid tiles are also the rest state.
    m_originalVertices = m_vertices;
}

}  // namespace e2d

// The tile effects: each step places every tile from its rest quad.
#include "effects/CCActionTiledGrid.h"

#include <cmath>
#include <cstdlib>
#include <numeric>

#include "actions/ccActionCopy.h"
#include "base/ccAutoreleased.h"
#include "director/CCDirector.h"

namespace e2d {

namespace {

constexpr float kPi = 3.1415927f;

// Calls fn(i, j) for every tile, column outer, with counters compared as floats.
template <class Fn>
void forTiles(const CCSize& size, Fn fn) {
    // Because the counters are floats, a fractional size still covers its last partial column or
    // row. For width 2.5, i takes 0, 1 and 2.
    for (float i = 0; i < size.width; ++i) {
        for (float j = 0; j < size.height; ++j) fn(i, j);
    }
}

// Twice the range is taken in 64 bits: a script may pass any int.
float randomOffset(int range) {
    const long long span = static_cast<long long>(range) * 2;
    // The result runs from -range to range-1: for range 3 the span is 6, rand() % 6 gives 0..5,
    // and subtracting 3 gives -3..2.
    return float(static_cast<long long>(std::rand()) % span - range);
}

// Adds the same amount to one coordinate of all four corners. The pointer to member picks x, y or
// z, so the tile is moved without being bent.
void addToCorners(ccQuad3& q, float ccVertex3F::*axis, float amount) {
    q.bl.*axis += amount;
    q.br.*axis += amount;
    q.tl.*axis += amount;
    q.tr.*axis += amount;
}

}  // namespace

// ===== CCShakyTiles3D, CCShatteredTiles3D =====

CCShakyTiles3D* CCShakyTiles3D::create(float duration, const CCSize& gridSize, int range, bool shakeZ) {
    CCShakyTiles3D* pRet = new CCShakyTiles3D();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, gridSize, range, shakeZ));
}

bool CCShakyTiles3D::initWithDuration(float duration, const CCSize& gridSize, int range, bool shakeZ) {
    if (!CCGridAction::initWithDuration(duration, gridSize)) return false;
    m_nRandrange = range;
    m_bShakeZ = shakeZ;
    return true;
}

void CCShakyTiles3D::shakeTiles() {
    CCTiledGrid3D* pGrid = targetGrid();
    // A range below 1 returns here, before randomOffset is ever called, so the span it divides by
    // is always at least 2. Each shake starts again from originalTile, so offsets never add up
    // from one step to the next.
    if (!pGrid || m_nRandrange < 1) return;
    forTiles(m_sGridSize, [&](float i, float j) {
        const CCPoint pos(i, j);
        ccQuad3 q = pGrid->originalTile(pos);
        // The axes go in the order x, y, z, so the break below drops only z when z shaking is off.
        for (float ccVertex3F::*axis : {&ccVertex3F::x, &ccVertex3F::y, &ccVertex3F::z}) {
            if (axis == &ccVertex3F::z && !m_bShakeZ) break;
            // Each corner gets its own random draw, so a tile is distorted as well as moved.
            q.bl.*axis += randomOffset(m_nRandrange);
            q.br.*axis += randomOffset(m_nRandrange);
            q.tl.*axis += randomOffset(m_nRandrange);
            q.tr.*axis += randomOffset(m_nRandrange);
        }
        pGrid->setTile(pos, q);
    });
}

void CCShakyTiles3D::update(float) { shakeTiles(); }

CCObject* CCShakyTiles3D::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCShakyTiles3D> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sGridSize, m_nRandrange, m_bShakeZ);
    return copy.get();
}

CCShatteredTiles3D* CCShatteredTiles3D::create(float duration, const CCSize& gridSize, int range, bool shatterZ) {
    CCShatteredTiles3D* pRet = new CCShatteredTiles3D();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, gridSize, range, shatterZ));
}

bool CCShatteredTiles3D::initWithDuration(float duration, const CCSize& gridSize, int range, bool shatterZ) {
    if (!CCShakyTiles3D::initWithDuration(duration, gridSize, range, shatterZ)) return false;
    // Re-initialising clears the flag, so the one-time shatter can happen again.
    m_bOnce = false;
    return true;
}

void CCShatteredTiles3D::update(float) {
    // After the first step the shattered quads are left as they are, whatever time later steps
    // bring.
    if (m_bOnce) return;
    shakeTiles();
    m_bOnce = true;
}

CCObject* CCShatteredTiles3D::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCShatteredTiles3D> copy(pZone);
    return CCShakyTiles3D::copyWithZone(copy.zone());
}

// ===== the random order =====

void CCTileOrderAction::shuffle(unsigned int* pArray, unsigned int nLen) {
    // This is a Fisher–Yates pass from the last element down, where k is drawn from 0..i. An int
    // counter is used so that nLen 0 gives i = -1 and the loop does not run.
    for (int i = int(nLen) - 1; i >= 0; --i) {
        const unsigned int k = static_cast<unsigned int>(std::rand()) % static_cast<unsigned int>(i + 1);
        std::swap(pArray[i], pArray[k]);
    }
}

void CCTileOrderAction::buildOrder() {
    // With seed -1 the generator is not reseeded, so the order depends on earlier rand() calls.
    // Any other seed gives the same order on every start.
    if (m_nSeed != -1) std::srand(static_cast<unsigned int>(m_nSeed));
    // The count is width times height, truncated: a 3 × 4 grid gives 12, and the order is a
    // permutation of 0..11. A value n names the cell at column n / rows and row n % rows.
    m_nTilesCount = static_cast<unsigned int>(m_sGridSize.width * m_sGridSize.height);
    m_tilesOrder.resize(m_nTilesCount);
    std::iota(m_tilesOrder.begin(), m_tilesOrder.end(), 0u);
    shuffle(m_tilesOrder.data(), m_nTilesCount);
}

// ===== CCShuffleTiles =====

CCShuffleTiles* CCShuffleTiles::create(float duration, const CCSize& gridSize, int seed) {
    CCShuffleTiles* pRet = new CCShuffleTiles();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, gridSize, seed));
}

bool CCShuffleTiles::initWithDuration(float duration, const CCSize& gridSize, int seed) {
    if (!CCGridAction::initWithDuration(duration, gridSize)) return false;
    m_nSeed = seed;
    return true;
}

CCSize CCShuffleTiles::getDelta(const CCSize& pos) {
    const unsigned int rows = static_cast<unsigned int>(m_sGridSize.height);
    // This is the cell's index in forTiles order, column times rows plus row. For a 3 × 4 grid,
    // pos (1, 2) gives 6.
    const float cell = pos.width * m_sGridSize.height + pos.height;
    // The guard returns zero for a grid with no rows, for a negative or NaN index (the !(>=) form
    // catches NaN) and for an index past the order. The index can be past the order when
    // fractional sizes make forTiles visit more cells than the truncated count.
    if (rows == 0 || !(cell >= 0) || cell >= float(m_tilesOrder.size())) return CCSize(0, 0);
    const unsigned int n = m_tilesOrder[static_cast<size_t>(cell)];
    const float column = float(n / rows), row = float(n % rows);
    // If order[6] is 9 in the 3 × 4 grid, the target is column 2, row 1, so pos (1, 2) gets the
    // delta (1, -1).
    return CCSize(float(int(column - pos.width)), float(int(row - pos.height)));
}

void CCShuffleTiles::placeTile(const CCPoint& pos, Tile* pTile) {
    CCTiledGrid3D* pGrid = targetGrid();
    if (!pGrid || !pTile) return;
    ccQuad3 q = pGrid->originalTile(pos);
    const CCPoint step = pGrid->getStep();
    // The offset in cells is turned into pixels by the grid step and truncated to whole pixels, so
    // tiles land on integer positions.
    addToCorners(q, &ccVertex3F::x, float(int(pTile->position.x * step.x)));
    addToCorners(q, &ccVertex3F::y, float(int(pTile->position.y * step.y)));
    pGrid->setTile(pos, q);
}

void CCShuffleTiles::startWithTarget(CCNode* pTarget) {
    CCTiledGrid3DAction::startWithTarget(pTarget);
    // The order must exist before the loop, because getDelta reads m_tilesOrder and the tile count
    // comes from buildOrder.
    buildOrder();
    m_tiles.assign(m_nTilesCount, Tile{});
    size_t k = 0;
    forTiles(m_sGridSize, [&](float i, float j) {
        // The loop can visit more cells than there are tiles. A 2.5 × 2 grid visits 6 cells but
        // holds 5 tiles, so the extra cells are skipped.
        if (k >= m_tiles.size()) return;
        Tile& tile = m_tiles[k++];
        tile.position = tile.startPosition = CCPoint(i, j);
        tile.delta = getDelta(CCSize(i, j));
    });
}

void CCShuffleTiles::update(float time) {
    size_t k = 0;
    forTiles(m_sGridSize, [&](float i, float j) {
        if (k >= m_tiles.size()) return;
        Tile& tile = m_tiles[k++];
        // The position scales linearly from 0 at time 0, the rest place, to the full delta at time
        // 1, the target cell. The tiles are read in the same order they were filled in at start.
        tile.position = CCPoint(tile.delta.width * time, tile.delta.height * time);
        placeTile(CCPoint(i, j), &tile);
    });
}

CCObject* CCShuffleTiles::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCShuffleTiles> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sGridSize, m_nSeed);
    return copy.get();
}

// ===== fading tiles =====

CCFadeOutTRTiles* CCFadeOutTRTiles::create(float duration, const CCSize& gridSize) {
    CCFadeOutTRTiles* pRet = new CCFadeOutTRTiles();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, gridSize));
}

float CCFadeOutTRTiles::testFunc(const CCSize& pos, float time) {
    // This is (width + height) × time. At time 0 it is zero and every tile stays whole.
    const float s = m_sGridSize.width * time + m_sGridSize.height * time;
    if (s == 0) return 1.0f;
    // In a 4 × 4 grid at time 0.5, s is 4. Tile (1, 1) gives (2/4)^6 ≈ 0.016 and is nearly gone,
    // while tile (3, 3) gives (6/4)^6 > 1 and stays whole. Tile (0, 0) gives 0 and is off for any
    // time after 0.
    return powf((pos.width + pos.height) / s, 6);
}

void CCFadeOutTRTiles::transformTile(const CCPoint& pos, float distance) {
    CCTiledGrid3D* pGrid = targetGrid();
    if (!pGrid) return;
    ccQuad3 q = pGrid->originalTile(pos);
    const CCPoint step = pGrid->getStep();
    // Each corner moves inward by (1 - distance) × half a step. With distance 0.75 and a step of
    // 32, the inset is 4 on each side, leaving a tile 24 wide centred in its cell.
    const float k = 1 - distance;
    const float hx = k * (step.x * 0.5f), hy = k * (step.y * 0.5f);
    q.bl.x += hx;
    q.bl.y += hy;
    q.br.x -= hx;
    q.br.y += hy;
    q.tl.x += hx;
    q.tl.y -= hy;
    q.tr.x -= hx;
    q.tr.y -= hy;
    pGrid->setTile(pos, q);
}

void CCFadeOutTRTiles::update(float time) {
    forTiles(m_sGridSize, [&](float i, float j) {
        const float distance = testFunc(CCSize(i, j), time);
        // Only an exact 0 turns the tile off. Values from 1 up turn it back on, so running time
        // backwards restores tiles.
        if (distance == 0) {
            turnOffTile(CCPoint(i, j));
        } else if (distance < 1) {
            transformTile(CCPoint(i, j), distance);
        } else {
            turnOnTile(CCPoint(i, j));
        }
    });
}

CCObject* CCFadeOutTRTiles::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCFadeOutTRTiles> copy(pZone);
    return CCGridAction::copyWithZone(copy.zone());
}

CCFadeOutBLTiles* CCFadeOutBLTiles::create(float duration, const CCSize& gridSize) {
    CCFadeOutBLTiles* pRet = new CCFadeOutBLTiles();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, gridSize));
}

float CCFadeOutBLTiles::testFunc(const CCSize& pos, float time) {
    // Tile (0, 0) always stays whole here. Every other tile is measured against a front that
    // shrinks as time goes on.
    const float s = pos.width + pos.height;
    if (s == 0) return 1.0f;
    // In a 4 × 4 grid at time 0.5, tile (3, 3) gives (4/6)^6 ≈ 0.088 and is shrinking, while (1,
    // 1) gives (4/2)^6 = 64 and is whole. At time 1 the numerator is 0, so every tile but the
    // origin turns off.
    return powf((m_sGridSize.width * (1 - time) + m_sGridSize.height * (1 - time)) / s, 6);
}

CCObject* CCFadeOutBLTiles::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCFadeOutBLTiles> copy(pZone);
    return CCFadeOutTRTiles::copyWithZone(copy.zone());
}

CCFadeOutUpTiles* CCFadeOutUpTiles::create(float duration, const CCSize& gridSize) {
    CCFadeOutUpTiles* pRet = new CCFadeOutUpTiles();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, gridSize));
}

float CCFadeOutUpTiles::testFunc(const CCSize& pos, float time) {
    const float s = m_sGridSize.height * time;
    if (s == 0) return 1.0f;
    // Only the row counts here. Row 0 gives 0 and goes off as soon as time passes 0, and higher
    // rows follow as height × time rises past them.
    return powf(pos.height / s, 6);
}

void CCFadeOutUpTiles::transformTile(const CCPoint& pos, float distance) {
    CCTiledGrid3D* pGrid = targetGrid();
    if (!pGrid) return;
    ccQuad3 q = pGrid->originalTile(pos);
    // The tile is squeezed only in y, by (1 - distance) × half the vertical step, so it keeps its
    // full width.
    const float hy = (1 - distance) * (pGrid->getStep().y * 0.5f);
    q.bl.y += hy;
    q.br.y += hy;
    q.tl.y -= hy;
    q.tr.y -= hy;
    pGrid->setTile(pos, q);
}

CCObject* CCFadeOutUpTiles::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCFadeOutUpTiles> copy(pZone);
    return CCFadeOutTRTiles::copyWithZone(copy.zone());
}

CCFadeOutDownTiles* CCFadeOutDownTiles::create(float duration, const CCSize& gridSize) {
    CCFadeOutDownTiles* pRet = new CCFadeOutDownTiles();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, gridSize));
}

float CCFadeOutDownTiles::testFunc(const CCSize& pos, float time) {
    // Row 0 always stays whole. For other rows the front height × (1 - time) comes down from the
    // top, so upper rows vanish first.
    if (pos.height == 0) return 1.0f;
    return powf(m_sGridSize.height * (1 - time) / pos.height, 6);
}

CCObject* CCFadeOutDownTiles::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCFadeOutDownTiles> copy(pZone);
    return CCFadeOutUpTiles::copyWithZone(copy.zone());
}

// ===== CCTurnOffTiles =====

CCTurnOffTiles* CCTurnOffTiles::create(float duration, const CCSize& gridSize) {
    // The default seed 0 is passed to buildOrder and reseeds the generator, so every such effect
    // gets the same order.
    return create(duration, gridSize, 0);
}

CCTurnOffTiles* CCTurnOffTiles::create(float duration, const CCSize& gridSize, int seed) {
    CCTurnOffTiles* pRet = new CCTurnOffTiles();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, gridSize, seed));
}

bool CCTurnOffTiles::initWithDuration(float duration, const CCSize& gridSize, int seed) {
    if (!CCGridAction::initWithDuration(duration, gridSize)) return false;
    m_nSeed = seed;
    return true;
}

void CCTurnOffTiles::startWithTarget(CCNode* pTarget) {
    CCTiledGrid3DAction::startWithTarget(pTarget);
    // The order is rebuilt on each start, so a copy or a restart with the same seed replays the
    // same sequence.
    buildOrder();
}

void CCTurnOffTiles::update(float time) {
    const unsigned int rows = static_cast<unsigned int>(m_sGridSize.height);
    // A grid with no rows would divide by zero below, so nothing is done.
    if (rows == 0) return;
    // The count of tiles that are off is truncated. With 12 tiles at time 0.5 the first 6 entries
    // of the order are off, and at time 1 all 12 are.
    const unsigned int l = static_cast<unsigned int>(time * float(m_nTilesCount));
    for (unsigned int k = 0; k < m_nTilesCount && k < m_tilesOrder.size(); ++k) {
        const unsigned int n = m_tilesOrder[k];
        const CCPoint cell(float(n / rows), float(n % rows));
        if (k < l) {
            turnOffTile(cell);
        } else {
            // Tiles past the count are turned on every step, so stepping back in time brings them
            // back.
            turnOnTile(cell);
        }
    }
}

CCObject* CCTurnOffTiles::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCTurnOffTiles> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sGridSize, m_nSeed);
    return copy.get();
}

// ===== CCWavesTiles3D, CCJumpTiles3D =====

CCWavesTiles3D* CCWavesTiles3D::create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude) {
    CCWavesTiles3D* pRet = new CCWavesTiles3D();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, gridSize, waves, amplitude));
}

bool CCWavesTiles3D::initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude) {
    if (!CCGridAction::initWithDuration(duration, gridSize)) return false;
    m_nWaves = waves;
    m_fAmplitude = amplitude;
    m_fAmplitudeRate = 1.0f;
    return true;
}

void CCWavesTiles3D::update(float time) {
    CCTiledGrid3D* pGrid = targetGrid();
    if (!pGrid) return;
    // The phase is time × 2π × waves, so the pattern goes through exactly waves full cycles over
    // the effect.
    const float ph = time * kPi * float(m_nWaves) * 2, amp = scaledAmplitude();
    forTiles(m_sGridSize, [&](float i, float j) {
        ccQuad3 q = pGrid->originalTile(CCPoint(i, j));
        // The height comes from the bottom-left corner alone and is set on all four corners. Each
        // tile therefore rises or falls flat instead of bending.
        const float z = sinf((q.bl.x + q.bl.y) * 0.01f + ph) * amp;
        q.bl.z = q.br.z = q.tl.z = q.tr.z = z;
        pGrid->setTile(CCPoint(i, j), q);
    });
}

CCObject* CCWavesTiles3D::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCWavesTiles3D> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sGridSize, m_nWaves, m_fAmplitude);
    return copy.get();
}

CCJumpTiles3D* CCJumpTiles3D::create(float duration, const CCSize& gridSize, unsigned int jumps, float amplitude) {
    CCJumpTiles3D* pRet = new CCJumpTiles3D();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, gridSize, jumps, amplitude));
}

bool CCJumpTiles3D::initWithDuration(float duration, const CCSize& gridSize, unsigned int jumps, float amplitude) {
    if (!CCGridAction::initWithDuration(duration, gridSize)) return false;
    m_nJumps = jumps;
    m_fAmplitude = amplitude;
    m_fAmplitudeRate = 1.0f;
    return true;
}

void CCJumpTiles3D::update(float time) {
    CCTiledGrid3D* pGrid = targetGrid();
    if (!pGrid) return;
    const float amp = scaledAmplitude();
    const float s1 = sinf(time * kPi * float(m_nJumps) * 2) * amp;
    // Since sin(x + π) = -sin(x), s2 is always -s1, which puts the two sets of tiles in opposite
    // phase.
    const float s2 = sinf((time * float(m_nJumps) * 2 + 1) * kPi) * amp;
    forTiles(m_sGridSize, [&](float i, float j) {
        ccQuad3 q = pGrid->originalTile(CCPoint(i, j));
        // The parity of column plus row forms a checkerboard: tile (0, 0) takes s1 and its
        // neighbours (1, 0) and (0, 1) take s2.
        addToCorners(q, &ccVertex3F::z, (int(i + j) % 2 == 0) ? s1 : s2);
        pGrid->setTile(CCPoint(i, j), q);
    });
}

CCObject* CCJumpTiles3D::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCJumpTiles3D> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sGridSize, m_nJumps, m_fAmplitude);
    return copy.get();
}

// ===== CCSplitRows, CCSplitCols =====

namespace {

// Slides tile k of a split along axis by the window's extent: even ones back,
// odd ones forward.
void slideTile(CCTiledGrid3D* pGrid, const CCPoint& pos, unsigned int k, float ccVertex3F::*axis, float extent,
               float time) {
    ccQuad3 q = pGrid->originalTile(pos);
    // Even indices move towards negative coordinates and odd ones towards positive. At time 1 each
    // tile has moved one full window extent, which is off screen for a tile that starts on screen.
    const float direction = (k % 2 == 0) ? -1.0f : 1.0f;
    addToCorners(q, axis, extent * direction * time);
    pGrid->setTile(pos, q);
}

}  // namespace

CCSplitRows* CCSplitRows::create(float duration, unsigned int nRows) {
    CCSplitRows* pRet = new CCSplitRows();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, nRows));
}

bool CCSplitRows::initWithDuration(float duration, unsigned int nRows) {
    // The count is stored first and the grid is one column by nRows rows, so each row is a single
    // tile.
    m_nRows = nRows;
    return CCGridAction::initWithDuration(duration, CCSize(1, float(nRows)));
}

void CCSplitRows::startWithTarget(CCNode* pTarget) {
    CCTiledGrid3DAction::startWithTarget(pTarget);
    // The window size in pixels is read at start and fixes how far rows slide for the whole
    // effect.
    m_winSize = CCDirector::sharedDirector()->getWinSizeInPixels();
}

void CCSplitRows::update(float time) {
    CCTiledGrid3D* pGrid = targetGrid();
    if (!pGrid) return;
    for (unsigned int j = 0; j < m_nRows; ++j) {
        // Row j slides along x, so the rows part left and right.
        slideTile(pGrid, CCPoint(0, float(j)), j, &ccVertex3F::x, m_winSize.width, time);
    }
}

CCObject* CCSplitRows::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCSplitRows> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_nRows);
    return copy.get();
}

CCSplitCols* CCSplitCols::create(float duration, unsigned int nCols) {
    CCSplitCols* pRet = new CCSplitCols();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, nCols));
}

bool CCSplitCols::initWithDuration(float duration, unsigned int nCols) {
    m_nCols = nCols;
    // The grid is nCols columns by one row, so each column is a single tile.
    return CCGridAction::initWithDuration(duration, CCSize(float(nCols), 1));
}

void CCSplitCols::startWithTarget(CCNode* pTarget) {
    CCTiledGrid3DAction::startWithTarget(pTarget);
    m_winSize = CCDirector::sharedDirector()->getWinSizeInPixels();
}

void CCSplitCols::update(float time) {
    CCTiledGrid3D* pGrid = targetGrid();
    if (!pGrid) return;
    for (unsigned int i = 0; i < m_nCols; ++i) {
        // Column i slides along y by the window height taken at start, so the columns part up and
        // down.
        slideTile(pGrid, CCPoint(float(i), 0), i, &ccVertex3F::y, m_winSize.height, time);
    }
}

CCObject* CCSplitCols::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCSplitCols> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_nCols);
    return copy.get();
}

}  // namespace e2d

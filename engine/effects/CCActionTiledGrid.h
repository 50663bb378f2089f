// The effects that move the tiles of a tiled grid: shaking, shattering, shuffling,
// fading out towards a corner or an edge, vanishing in random order, waving,
// jumping and splitting into rows or columns.
#pragma once

#include <vector>

#include "effects/CCActionGrid.h"

namespace e2d {

// A tile's offset in cells: where it is now, where it started and how far it goes.
struct Tile {
    CCPoint position;
    CCPoint startPosition;
    CCSize delta;
};

// Moves every tile's corners by random offsets within ±range from its rest place;
// a range below 1 does nothing.
class CCShakyTiles3D : public CCTiledGrid3DAction {
public:
    using CCGridAction::initWithDuration;
    static CCShakyTiles3D* create(float duration, const CCSize& gridSize, int range, bool shakeZ);
    virtual bool initWithDuration(float duration, const CCSize& gridSize, int range, bool shakeZ);
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    // Shakes every tile of the target's grid once.
    void shakeTiles();

    int m_nRandrange = 0;
    bool m_bShakeZ = false;
};

// Shakes the tiles once, on the first step, and leaves them there.
class CCShatteredTiles3D : public CCShakyTiles3D {
public:
    static CCShatteredTiles3D* create(float duration, const CCSize& gridSize, int range, bool shatterZ);
    bool initWithDuration(float duration, const CCSize& gridSize, int range, bool shatterZ) override;
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    bool m_bOnce = false;
};

// The random order the shuffle and turn-off effects share.
class CCTileOrderAction : public CCTiledGrid3DAction {
public:
    // Permutes array[0..len) in place with the C library generator.
    void shuffle(unsigned int* pArray, unsigned int nLen);
    unsigned int getTilesCount() const { return m_nTilesCount; }

protected:
    // Seeds the generator (unless the seed is -1) and shuffles 0..count-1.
    void buildOrder();

    int m_nSeed = 0;
    unsigned int m_nTilesCount = 0;
    std::vector<unsigned int> m_tilesOrder;
};

// Every tile slides to another cell.
class CCShuffleTiles : public CCTileOrderAction {
public:
    using CCGridAction::initWithDuration;
    static CCShuffleTiles* create(float duration, const CCSize& gridSize, int seed);
    virtual bool initWithDuration(float duration, const CCSize& gridSize, int seed);
    // The offset in cells from cell pos to the cell its tile moves to; zero
    // outside the started grid.
    CCSize getDelta(const CCSize& pos);
    // Draws the tile of cell pos moved by the tile's current position.
    void placeTile(const CCPoint& pos, Tile* pTile);
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    std::vector<Tile> m_tiles;
};

// Tiles shrink away in a wave from the bottom-left towards the top-right corner.
class CCFadeOutTRTiles : public CCTiledGrid3DAction {
public:
    static CCFadeOutTRTiles* create(float duration, const CCSize& gridSize);
    // How far tile pos (column, row) is from being gone at t: 0 off, 1 whole.
    virtual float testFunc(const CCSize& pos, float time);
    virtual void transformTile(const CCPoint& pos, float distance);
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// Towards the bottom-left corner.
class CCFadeOutBLTiles : public CCFadeOutTRTiles {
public:
    static CCFadeOutBLTiles* create(float duration, const CCSize& gridSize);
    float testFunc(const CCSize& pos, float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// Rows vanish upwards, shrinking vertically.
class CCFadeOutUpTiles : public CCFadeOutTRTiles {
public:
    static CCFadeOutUpTiles* create(float duration, const CCSize& gridSize);
    float testFunc(const CCSize& pos, float time) override;
    void transformTile(const CCPoint& pos, float distance) override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// Rows vanish downwards.
class CCFadeOutDownTiles : public CCFadeOutUpTiles {
public:
    static CCFadeOutDownTiles* create(float duration, const CCSize& gridSize);
    float testFunc(const CCSize& pos, float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// Tiles vanish one after another in a random order (seed 0 unless given).
class CCTurnOffTiles : public CCTileOrderAction {
public:
    using CCGridAction::initWithDuration;
    static CCTurnOffTiles* create(float duration, const CCSize& gridSize);
    static CCTurnOffTiles* create(float duration, const CCSize& gridSize, int seed);
    virtual bool initWithDuration(float duration, const CCSize& gridSize, int seed);
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// Flat tiles riding waves in z.
class CCWavesTiles3D : public CCAmplitudeEffect<CCTiledGrid3DAction> {
public:
    using CCGridAction::initWithDuration;
    static CCWavesTiles3D* create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude);
    virtual bool initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude);
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    unsigned int m_nWaves = 0;
};

// Neighbouring tiles jump in opposite phase.
class CCJumpTiles3D : public CCAmplitudeEffect<CCTiledGrid3DAction> {
public:
    using CCGridAction::initWithDuration;
    static CCJumpTiles3D* create(float duration, const CCSize& gridSize, unsigned int jumps, float amplitude);
    bool initWithDuration(float duration, const CCSize& gridSize, unsigned int jumps, float amplitude);
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    unsigned int m_nJumps = 0;
};

// Rows slide out sideways, even rows left and odd rows right.
class CCSplitRows : public CCTiledGrid3DAction {
public:
    using CCGridAction::initWithDuration;
    static CCSplitRows* create(float duration, unsigned int nRows);
    virtual bool initWithDuration(float duration, unsigned int nRows);
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    unsigned int m_nRows = 0;
    CCSize m_winSize;
};

// Columns slide out vertically, even columns down and odd columns up.
class CCSplitCols : public CCTiledGrid3DAction {
public:
    using CCGridAction::initWithDuration;
    static CCSplitCols* create(float duration, unsigned int nCols);
    virtual bool initWithDuration(float duration, unsigned int nCols);
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    unsigned int m_nCols = 0;
    CCSize m_winSize;
};

}  // namespace e2d

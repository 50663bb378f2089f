// Grid action bindings: vertex and tile access only on the grid of the node an
// action runs on, at a position inside it (a Lua error otherwise).
#pragma once

#include "BindingChecks.h"
#include "effects/CCActionGrid.h"
#include "effects/CCActionGrid3D.h"
#include "effects/CCActionTiledGrid.h"

using namespace e2d;

namespace rzbind {

// The mesh of the node the action runs on, with pos one of its points.
inline CCGrid3D* requireGridPoint(CCGrid3DAction* self, lua_State* L, const CCPoint& pos, const char* pszFunction) {
    CCGrid3D* pGrid = self->targetGrid();
    require(L, pGrid != nullptr, pszFunction, "the action runs on no node with a grid");
    require(L, pGrid->contains(pos, true), pszFunction, "the position is outside the grid");
    return pGrid;
}

// The tiled grid of the node the action runs on, with pos one of its tiles.
inline CCTiledGrid3D* requireGridTile(CCTiledGrid3DAction* self, lua_State* L, const CCPoint& pos,
                                      const char* pszFunction) {
    CCTiledGrid3D* pGrid = self->targetGrid();
    require(L, pGrid != nullptr, pszFunction, "the action runs on no node with a tiled grid");
    require(L, pGrid->contains(pos, false), pszFunction, "the position is outside the grid");
    return pGrid;
}

inline ccVertex3F vertexChecked(CCGrid3DAction* self, lua_State* L, const CCPoint& pos) {
    return requireGridPoint(self, L, pos, "vertex")->vertex(pos);
}

inline ccVertex3F originalVertexChecked(CCGrid3DAction* self, lua_State* L, const CCPoint& pos) {
    return requireGridPoint(self, L, pos, "originalVertex")->originalVertex(pos);
}

inline void setVertexChecked(CCGrid3DAction* self, lua_State* L, const CCPoint& pos, const ccVertex3F& vertex) {
    requireGridPoint(self, L, pos, "setVertex")->setVertex(pos, vertex);
}

inline ccQuad3 tileChecked(CCTiledGrid3DAction* self, lua_State* L, CCPoint pos) {
    return requireGridTile(self, L, pos, "tile")->tile(pos);
}

inline ccQuad3 originalTileChecked(CCTiledGrid3DAction* self, lua_State* L, CCPoint pos) {
    return requireGridTile(self, L, pos, "originalTile")->originalTile(pos);
}

inline void setTileChecked(CCTiledGrid3DAction* self, lua_State* L, CCPoint pos, ccQuad3 coords) {
    requireGridTile(self, L, pos, "setTile")->setTile(pos, coords);
}

inline void turnOnTileChecked(CCTiledGrid3DAction* self, lua_State* L, CCPoint pos) {
    requireGridTile(self, L, pos, "turnOnTile");
    self->turnOnTile(pos);
}

inline void turnOffTileChecked(CCTiledGrid3DAction* self, lua_State* L, CCPoint pos) {
    requireGridTile(self, L, pos, "turnOffTile");
    self->turnOffTile(pos);
}

inline void transformTileChecked(CCFadeOutTRTiles* self, lua_State* L, CCPoint pos, float distance) {
    requireGridTile(self, L, pos, "transformTile");
    self->transformTile(pos, distance);
}

// The engine's shuffle over a one-element array: a count above 1 would pass it.
inline unsigned int shuffleOne(CCTileOrderAction* self, lua_State* L, unsigned int uValue, int nCount) {
    require(L, nCount <= 1, "shuffle", "the count passes the one value given");
    unsigned int one[1] = {uValue};
    if (nCount > 0) self->shuffle(one, static_cast<unsigned int>(nCount));
    return one[0];
}

inline CCSize getDeltaChecked(CCShuffleTiles* self, lua_State* L, CCSize pos) {
    const CCPoint cell(pos.width, pos.height);
    requireGridTile(self, L, cell, "getDelta");
    require(L, self->getTilesCount() > 0, "getDelta", "the action has not started");
    return self->getDelta(pos);
}

inline void placeTileChecked(CCShuffleTiles* self, lua_State* L, CCPoint pos, Tile* pTile) {
    requireGridTile(self, L, pos, "placeTile");
    require(L, pTile != nullptr, "placeTile", "a tile is required");
    self->placeTile(pos, pTile);
}

}  // namespace rzbind

using namespace rzbind;

// Tile map and TMX description bindings: a layer's tile array cannot come from a
// number, the reader's element callbacks take no attribute text, and a text handed
// to the reader is never read past its end.
#pragma once

#include "BindingChecks.h"
#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "sprites/CCSprite.h"
#include "tilemaps/CCTMXLayer.h"
#include "tilemaps/CCTMXObjectGroup.h"
#include "tilemaps/CCTMXTiledMap.h"
#include "tilemaps/CCTMXXMLParser.h"
#include "tilemaps/CCTileMapAtlas.h"

using namespace e2d;

// setTiles: the layer would keep the number's address as its tile array and free it
// later; no number can be a tile array, so the call is refused.
#define TOLUA_DISABLE_tolua_EngineBinding_CCTMXLayer_setTiles00
static int tolua_EngineBinding_CCTMXLayer_setTiles00(lua_State* tolua_S) {
    tolua_Error tolua_err;
    if (!tolua_isusertype(tolua_S, 1, "CCTMXLayer", 0, &tolua_err) || !tolua_isnumber(tolua_S, 2, 0, &tolua_err) ||
        !tolua_isnoobj(tolua_S, 3, &tolua_err)) {
        tolua_error(tolua_S, "#ferror in function 'setTiles'.", &tolua_err);
        return 0;
    }
    CCTMXLayer* self = static_cast<CCTMXLayer*>(tolua_tousertype(tolua_S, 1, 0));
    if (!self) tolua_error(tolua_S, "invalid 'self' in function 'setTiles'", NULL);
    rzbind::require(tolua_S, false, "setTiles", "a number is no tile array; the layer keeps its tiles");
    return 0;
}

// startElement: the element starts without attributes when the attribute argument is
// nil; an attribute text has no value to pair with, so it is refused. The result is
// the attribute argument again.
#define TOLUA_DISABLE_tolua_EngineBinding_CCTMXMapInfo_startElement00
static int tolua_EngineBinding_CCTMXMapInfo_startElement00(lua_State* tolua_S) {
    tolua_Error tolua_err;
    if (!tolua_isusertype(tolua_S, 1, "CCTMXMapInfo", 0, &tolua_err) || !tolua_isuserdata(tolua_S, 2, 0, &tolua_err) ||
        !tolua_isstring(tolua_S, 3, 0, &tolua_err) || !tolua_isstring(tolua_S, 4, 0, &tolua_err) ||
        !tolua_isnoobj(tolua_S, 5, &tolua_err)) {
        tolua_error(tolua_S, "#ferror in function 'startElement'.", &tolua_err);
        return 0;
    }
    CCTMXMapInfo* self = static_cast<CCTMXMapInfo*>(tolua_tousertype(tolua_S, 1, 0));
    if (!self) tolua_error(tolua_S, "invalid 'self' in function 'startElement'", NULL);
    rzbind::require(tolua_S, lua_isnil(tolua_S, 4), "startElement",
                    "attributes come as name and value pairs; a single text cannot be passed");
    void* ctx = tolua_touserdata(tolua_S, 2, 0);
    const char* name = tolua_tostring(tolua_S, 3, 0);
    const char* atts[] = {nullptr};
    self->startElement(ctx, name, atts);
    lua_pushnil(tolua_S);
    return 1;
}

// textHandler: the length is held to the text's own length (a nil text is no text).
#define TOLUA_DISABLE_tolua_EngineBinding_CCTMXMapInfo_textHandler00
static int tolua_EngineBinding_CCTMXMapInfo_textHandler00(lua_State* tolua_S) {
    tolua_Error tolua_err;
    if (!tolua_isusertype(tolua_S, 1, "CCTMXMapInfo", 0, &tolua_err) || !tolua_isuserdata(tolua_S, 2, 0, &tolua_err) ||
        !tolua_isstring(tolua_S, 3, 0, &tolua_err) || !tolua_isnumber(tolua_S, 4, 0, &tolua_err) ||
        !tolua_isnoobj(tolua_S, 5, &tolua_err)) {
        tolua_error(tolua_S, "#ferror in function 'textHandler'.", &tolua_err);
        return 0;
    }
    CCTMXMapInfo* self = static_cast<CCTMXMapInfo*>(tolua_tousertype(tolua_S, 1, 0));
    if (!self) tolua_error(tolua_S, "invalid 'self' in function 'textHandler'", NULL);
    void* ctx = tolua_touserdata(tolua_S, 2, 0);
    size_t uHave = 0;
    const char* text = lua_isnil(tolua_S, 3) ? nullptr : lua_tolstring(tolua_S, 3, &uHave);
    const int nLength = rzbind::toInt(tolua_S, 4, 0);
    rzbind::requireRange(tolua_S, 0, nLength < 0 ? 0xFFFFFFFFu : static_cast<unsigned int>(nLength),
                         static_cast<unsigned int>(uHave), "textHandler");
    self->textHandler(ctx, text, nLength);
    return 0;
}

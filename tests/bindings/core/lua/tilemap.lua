-- Tile map bindings: maps from TMX files and texts, layers edited by tile, flags
-- intact, name look-ups, the refused tile array, the TGA tile map, and a map drawn,
-- changed and scrolled.
local here = debug.getinfo(1, 'S').source:match('^@(.*/)')
dofile(here .. 'lib/classes.lua')
dofile(here .. 'lib/tmx.lua')

local plist, png = Sheet.write(T.dir, 'tmxsheet')
local ground = { 1, 2, 0, 4, 0, 3, 3, 0, 2, 0, 0, 1 }
local objects = '<objectgroup name="things"><object name="spawn" x="8" y="8" width="8" height="8"/></objectgroup>'
local tmxFile = Tmx.write(T.dir .. 'tiles.tmx', Tmx.map('tmxsheet.png', 4, 3, { { 'ground', ground } }, objects))

local function groundLayer()
  local map = CCTMXTiledMap:create(tmxFile)
  return map:layerNamed('ground'), map
end

case('maps from files and texts; nil when none can be made', function()
  local layer, map = groundLayer()
  eq('CCTMXTiledMap', tolua.type(map))
  eq('CCTMXLayer', tolua.type(layer))
  eq(CCTMXOrientationOrtho, map:getMapOrientation())
  eq(4, map:getMapSize().width) eq(8, map:getTileSize().height)
  eq('fixture', map:propertyNamed('title'):getCString())
  eq(nil, CCTMXTiledMap:create(T.dir .. 'none.tmx'))
  eq(nil, CCTMXTiledMap:createWithXML('', ''))
  local fromText = CCTMXTiledMap:createWithXML(Tmx.map('tmxsheet.png', 4, 3, { { 'ground', ground } }), T.dir:sub(1, -2))
  eq('ground', fromText:layerNamed('ground'):getLayerName())
end)

case('names, properties and GIDs the map lacks give nil', function()
  local layer, map = groundLayer()
  eq(nil, map:layerNamed('nothing'))
  eq(nil, map:objectGroupNamed('nothing'))
  eq(nil, map:propertyNamed('nothing'))
  eq(nil, map:propertiesForGID(99))
  eq(nil, layer:propertyNamed('nothing'))
  local group = map:objectGroupNamed('things')
  eq('CCTMXObjectGroup', tolua.type(group))
  eq(nil, group:objectNamed('nothing'))
  eq(nil, group:propertyNamed('nothing'))
  local spawn = group:objectNamed('spawn')
  eq('CCDictionary', tolua.type(spawn))
  eq('8', tolua.cast(spawn:objectForKey('y'), 'CCString'):getCString())
  eq(1, group:getObjects():count())
  group:setGroupName('renamed') eq('renamed', group:getGroupName())
  eq(group, map:objectGroupNamed('renamed'))
end)

case('setTileGID with and without flags; a fourth argument is refused', function()
  local layer = groundLayer()
  local p = ccp(2, 0)
  layer:setTileGID(3, p)
  eq(3, layer:tileGIDAt(p))
  local sprite = layer:tileAt(p)
  eq(false, sprite:isFlipX())
  layer:setTileGID(4, p, kCCTMXTileHorizontalFlag)
  eq(4, layer:tileGIDAt(p))
  eq(true, sprite:isFlipX())
  layer:setTileGID(2, p, kCCTMXTileDiagonalFlag + kCCTMXTileVerticalFlag)
  eq(270, sprite:getRotation())
  raisesexactly(ferror('setTileGID', 4, 'number', '[no object]'), layer.setTileGID, layer, 5, p, 1, 2)
  eq(2147483648, kCCTMXTileHorizontalFlag)
  eq(536870911, kCCFlippedMask)
  eq(3758096384, kCCFlipedAll)
end)

case('tileAt: nil on an empty cell, a child sprite on a filled one', function()
  local layer = groundLayer()
  eq(nil, layer:tileAt(ccp(2, 0)))
  local sprite = layer:tileAt(ccp(1, 0))
  eq('CCSprite', tolua.type(sprite))
  eq(layer, sprite:getParent())
  ok(rawequal(sprite, layer:tileAt(ccp(1, 0))), 'the same sprite again')
  layer:removeTileAt(ccp(1, 0))
  eq(0, layer:tileGIDAt(ccp(1, 0)))
  eq(nil, layer:tileAt(ccp(9, 9)))
  eq(0, layer:tileGIDAt(ccp(-1, 0)))
  eq(8, layer:positionAt(ccp(1, 2)).x)
end)

case('the tile array: only an address, no number can replace it', function()
  local layer = groundLayer()
  eq('userdata', type(layer:getTiles()))
  raises('setTiles:', layer.setTiles, layer, 7)
  eq(3, layer:tileGIDAt(ccp(1, 1)))
  layer:releaseMap()
  eq(nil, layer:getTiles())
  eq(0, layer:tileGIDAt(ccp(1, 1)))
end)

case('layer names and fields', function()
  local layer = groundLayer()
  local name = 'renamed'
  layer:setLayerName(name)
  name = name .. '!'
  eq('renamed', layer:getLayerName())
  eq(4, layer:getLayerSize().width)
  eq(8, layer:getMapTileSize().width)
  eq('CCTMXTilesetInfo', tolua.type(layer:getTileSet()))
  eq(CCTMXOrientationOrtho, layer:getLayerOrientation())
  -- Coordinates of tileGIDAt and setTileGID may be const points, the others may not.
  local constPoint = T.const('CCPoint')
  eq(1, layer:tileGIDAt(constPoint))
  layer:setTileGID(2, constPoint)
  eq(2, layer:tileGIDAt(ccp(0, 0)))
  raisesexactly(ferror('tileAt', 2, 'const CCPoint', 'CCPoint'), layer.tileAt, layer, constPoint)
  raisesexactly(ferror('removeTileAt', 2, 'const CCPoint', 'CCPoint'), layer.removeTileAt, layer, constPoint)
end)

case('a TGA tile map: cells by position, empty ones stay empty', function()
  local pixels = string.char(0, 0, 1) .. string.char(0, 0, 0) .. string.char(0, 0, 3) .. string.char(0, 0, 2)
  local header = string.char(0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0)
  local tga = Tmx.write(T.dir .. 'map.tga', header .. pixels)
  local atlas = CCTileMapAtlas:create(png, tga, 8, 8)
  eq('CCTileMapAtlas', tolua.type(atlas))
  eq(1, atlas:tileAt(ccp(0, 0)).r)
  eq(0, atlas:tileAt(ccp(1, 0)).r)
  atlas:setTile(ccc3(2, 0, 0), ccp(0, 0))
  eq(2, atlas:tileAt(ccp(0, 0)).r)
  atlas:setTile(ccc3(2, 0, 0), ccp(1, 0))
  eq(0, atlas:tileAt(ccp(1, 0)).r)
  eq(0, atlas:tileAt(ccp(5, 5)).r)
  eq(nil, CCTileMapAtlas:create(png, T.dir .. 'none.tga', 8, 8))
  atlas:releaseMap()
  eq(0, atlas:tileAt(ccp(0, 0)).r)
end)

case('a map drawn, a tile changed and the map scrolled', function()
  local scene = CCScene:create()
  local map = CCTMXTiledMap:create(tmxFile)
  scene:addChild(map)
  local layer = map:layerNamed('ground')
  -- Row 0 is the top row: y 16 to 24. The tile at column 1 turns white.
  layer:setTileGID(4, ccp(1, 0))
  map:setPosition(-8, 0)
  runScene(scene)
  T.step(1)
  local c = Sheet.colours
  local function near(want, x, y, what)
    local got = { T.pixel(x, y) }
    for i = 1, 3 do
      if math.abs(want[i] - got[i]) > 8 then
        error(string.format('%s: want %d,%d,%d got %d,%d,%d', what, want[1], want[2], want[3], got[1], got[2], got[3]))
      end
    end
  end
  near(c.white, 4, 20, 'the changed tile, scrolled to the left edge')
  near(c.white, 20, 20, 'GID 4 at column 3')
  near(c.red, 20, 4, 'GID 1 at the bottom right')
  near({ 0, 0, 0 }, 28, 20, 'past the map')
end)

case('a tile sprite first seen as a node takes the sprite type when pushed as one', function()
  local layer = groundLayer()
  local tag
  do
    local sprite = layer:tileAt(ccp(1, 0))
    tag = sprite:getTag()
  end
  T.gc() -- its value goes; the layer keeps the sprite
  local asNode = layer:getChildByTag(tag)
  eq('CCNode', tolua.type(asNode))
  local asSprite = layer:tileAt(ccp(1, 0))
  ok(rawequal(asNode, asSprite), 'one value for the sprite')
  eq('CCSprite', tolua.type(asNode))
  eq('CCSprite', tolua.type(layer:getChildByTag(tag)))
end)

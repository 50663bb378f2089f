-- The tile maps scene: an orthogonal map and an isometric map from the bundle's TMX
-- files, one above the other in a world that a drag scrolls. Each map's "markers" object
-- group puts a small flag on the map; the lake's middle tile of the orthogonal map is
-- turned to stone by the script, and its corner tile is flipped.
local tilemap = { title = "Tile maps" }

local kMaps = { "map/gallery-ortho.tmx", "map/gallery-iso.tmx" }

-- Where an object's centre lies on the map. An orthogonal map's objects are read in
-- map points, the y already counted from the bottom. An isometric map's objects are
-- read the same way, but their numbers count tile heights along the map's two tile
-- axes: they are turned back into tile coordinates, and the ground layer's own tile
-- placement puts them on the diamonds.
local function objectCentre(map, object)
  local function number(key) return tolua.cast(object:objectForKey(key), "CCString"):intValue() end
  local x, y, w, h = number("x"), number("y"), number("width"), number("height")
  local layer = map:layerNamed("ground")
  if map:getMapOrientation() ~= CCTMXOrientationIso or not layer then return x + w / 2, y + h / 2 end
  local tile, rows = map:getTileSize(), map:getMapSize().height
  -- The reader counted y from the bottom of rows of tile heights: counted from the top again.
  local top = rows * tile.height - y - h
  local at = layer:positionAt(ccp((x + w / 2) / tile.height, (top + h / 2) / tile.height))
  -- A tile's place is its diamond's lower-left corner; a whole coordinate is its top corner.
  return at.x + tile.width / 2, at.y + tile.height
end

-- A flag for every object of the map's "markers" group, on the object's centre.
local function plantMarkers(gallery, map)
  local group = map:objectGroupNamed("markers")
  if not group then return 0 end
  local objects = group:getObjects()
  for i = 0, objects:count() - 1 do
    local x, y = objectCentre(map, tolua.cast(objects:objectAtIndex(i), "CCDictionary"))
    gallery.rect(map, x - 5, y - 5, 10, 10, ccc3(230, 40, 40))
  end
  return objects:count()
end

-- Drags move the world; a drag starts where the touch began.
local function scrollByDragging(scene, world)
  if not (CCLayer and CCLayer.registerScriptTouchHandler) then return end
  local layer = CCLayer:create()
  local lastX, lastY
  layer:registerScriptTouchHandler(function(event, x, y)
    if event == "began" then
      lastX, lastY = x, y
    elseif event == "moved" and lastX then
      local px, py = world:getPosition()
      world:setPosition(px + x - lastX, py + y - lastY)
      lastX, lastY = x, y
    else
      lastX, lastY = nil, nil
    end
    return true
  end)
  layer:setTouchEnabled(true)
  scene:addChild(layer)
end

function tilemap.create(gallery)
  local scene = CCScene:create()
  local size = gallery.size()
  gallery.rect(scene, 0, 0, size.width, size.height, ccc3(20, 24, 32))
  local world = CCNode:create()
  scene:addChild(world)

  local y = 0
  for _, file in ipairs(kMaps) do
    local map = CCTMXTiledMap:create(file)
    if map then
      map:setPosition(0, y)
      world:addChild(map)
      local markers = plantMarkers(gallery, map)
      local title = map:propertyNamed("title")
      gallery.say("tilemap %s: %d x %d tiles, %d markers", title and title:getCString() or file,
                  map:getMapSize().width, map:getMapSize().height, markers)
      y = y + map:getContentSize().height + 32
    else
      gallery.say("tilemap %s could not be loaded", file)
    end
  end

  -- The script edits the orthogonal map: stone in the middle of the lake, a flipped
  -- sand tile at its edge.
  local ortho = world:getChildren() and tolua.cast(world:getChildren():objectAtIndex(0), "CCTMXTiledMap")
  local ground = ortho and ortho:layerNamed("ground")
  if ground then
    ground:setTileGID(3, ccp(20, 15))
    ground:setTileGID(4, ccp(12, 15), kCCTMXTileHorizontalFlag)
  end

  scrollByDragging(scene, world)
  return scene
end

return tilemap

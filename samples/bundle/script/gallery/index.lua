-- The gallery: an index scene with a menu of one label per engine family's scene, and
-- the moves between them. Each family's scene is the module "gallery/<name>", a table
-- with a title and create(gallery), which returns a CCScene. Touching a label opens
-- its scene; touching a scene's top-left corner, or Back, returns to the index; Left and
-- Right (Back and Menu on a keypad) step through the scenes. Each move after the first
-- goes through a transition (gallery/lib/transitions), and moves asked for while one
-- runs are let go; "<name> ready" is said when a move is over. The first scene shown is the one RZ_SAMPLE_SCENE names ("index" or
-- a family's name), else the index.
local transition = require("gallery/lib/transitions")

local gallery = {
  -- The family scenes in the order the index shows them.
  names = { "sprites", "actions", "effects", "labels", "audio", "tilemap", "controls", "particles", "inputs", "lists", "nodes", "scenefile" },
  runs = 0,
}

local kTileGap = 24

local function say(fmt, ...)
  print("Gallery: " .. string.format(fmt, ...))
  io.stdout:flush()
end
gallery.say = say

-- An opaque grey square of n x n pixels, made once and kept in the texture cache by
-- name: shade(x, y) gives each pixel's grey level.
local function greyTexture(name, n, shade)
  local cache = CCTextureCache:sharedTextureCache()
  local texture = cache:textureForKey(name)
  if texture then return texture end
  local pixels = {}
  for y = 0, n - 1 do
    for x = 0, n - 1 do
      local v = string.char(shade(x, y))
      pixels[#pixels + 1] = v .. v .. v .. "\255"
    end
  end
  local bytes = table.concat(pixels)
  local image = CCImage()
  image:initWithImageData(bytes, #bytes, CCImage.kFmtRawData, n, n, 8)
  return cache:addUIImage(image, name)
end

-- A white texture the tiles and backgrounds tint: one opaque 2 x 2 image.
function gallery.whiteTexture()
  return greyTexture("gallery-white", 2, function() return 255 end)
end

-- A neutral nine-slice frame, tinted with the colour: white inside a grey border two
-- pixels wide, so that the tint shows as it is with a darker edge of its own.
function gallery.frame(colour)
  local n, border = 16, 2
  local texture = greyTexture("gallery-frame", n, function(x, y)
    local edge = math.min(x, y, n - 1 - x, n - 1 - y) < border
    return edge and 120 or 255
  end)
  local sprite = CCScale9Sprite:createWithSpriteFrame(CCSpriteFrame:createWithTexture(texture, CCRect(0, 0, n, n)),
                                                      CCRect(4, 4, n - 8, n - 8))
  if sprite then sprite:setColor(colour) end
  return sprite
end

-- The size of the gallery's text, in points of its 640 x 960 design: set as the labels'
-- default when the gallery starts, as a game sets its own.
local kFontSize = 24

-- A TrueType label of the text at the size in points (the default size when left out):
-- the size given to CCLabelTTF's create plays no part, setFontSize sets it.
function gallery.label(text, size)
  local label = CCLabelTTF:create(text, "", size or kFontSize)
  if size then label:setFontSize(size) end
  return label
end

-- A plain rectangle of a colour, its bottom-left corner at (x, y).
function gallery.rect(parent, x, y, w, h, colour)
  local sprite = CCSprite:createWithTexture(gallery.whiteTexture())
  sprite:setAnchorPoint(ccp(0, 0))
  sprite:setScaleX(w / 2)
  sprite:setScaleY(h / 2)
  sprite:setPosition(x, y)
  sprite:setColor(colour)
  parent:addChild(sprite)
  return sprite
end

-- The window's size in points.
function gallery.size()
  return CCDirector:sharedDirector():getWinSize()
end

-- Hands touches and keys to the scene's handlers when the engine's layers are open to
-- scripts: onTouch(x, y) for a touch that began, onKey(step) with -1 or 1 when given
-- (the frame already steps through the scenes on every family scene's keys).
function gallery.listen(scene, onTouch, onKey)
  if not (CCLayer and CCLayer.create and CCLayer.registerScriptTouchHandler) then return end
  local layer = CCLayer:create()
  layer:registerScriptTouchHandler(function(event, x, y)
    if event == "began" then onTouch(x, y) end
    return true
  end)
  layer:setTouchEnabled(true)
  if onKey and layer.registerScriptKeypadHandler then
    layer:registerScriptKeypadHandler(function(key)
      onKey(key == "backClicked" and -1 or 1)
    end)
    layer:setKeypadEnabled(true)
  end
  scene:addChild(layer)
end

-- The position of name in the list of family scenes, or nil.
local function position(name)
  for i, n in ipairs(gallery.names) do
    if n == name then return i end
  end
end

-- Says "<name> ready" once the scene is in place, its transition over: a script or a
-- test driving the gallery knows from then on that its next move is taken.
local function sayWhenReady(scene, name)
  if not (CCNode and CCNode.registerScriptHandler) then return end
  local marker = CCNode:create()
  marker:registerScriptHandler(function(event)
    if event == "onEterTransitionFinish" then say("%s ready", name) end
  end)
  scene:addChild(marker)
end

-- Runs a scene in place of the running one: the first at once (in place of the
-- start-up scene before the first frame), the others through a transition of the kind.
local function run(scene, kind)
  local director = CCDirector:sharedDirector()
  local first = gallery.scene == nil
  gallery.scene = scene
  director:replaceScene(first and scene or transition(kind, scene))
end

-- Whether a transition to the scene last shown still runs.
function gallery.busy()
  return gallery.scene ~= nil and not rawequal(CCDirector:sharedDirector():getRunningScene(), gallery.scene)
end

-- The families whose module did not load: name -> the error's text.
gallery.broken = {}

-- Reports a script error as every error of a call into the scripts is reported (the
-- log and standard error with its traceback, counted for --strict): raised from a
-- call the engine makes, once, at the next tick.
local function report(text)
  local scheduler = CCDirector:sharedDirector():getScheduler()
  local entry
  entry = scheduler:scheduleScriptFunc(function()
    scheduler:unscheduleScriptEntry(entry)
    error(text, 0)
  end, 0, false)
end

-- The family's module, or nil when it does not load: then the error is reported
-- once, and kept for the entry's taps.
local function family(name)
  if gallery.broken[name] then return nil end
  local ok, loaded = pcall(require, "gallery/" .. name)
  if ok then return loaded end
  gallery.broken[name] = tostring(loaded)
  report(gallery.broken[name])
  return nil
end

-- Shows the named family scene, or the index for "index" and unknown names; kind is
-- the move's transition ("open" when left out). A broken family's error is said again
-- on standard error instead. Nothing moves while a transition runs.
function gallery.show(name, kind)
  if gallery.busy() then return end
  if not position(name) then
    if name ~= "index" then say("no scene %s; showing the index", tostring(name)) end
    gallery.current = "index"
    local index = gallery.index()
    sayWhenReady(index, "index")
    run(index, kind or "back")
    say("showing index")
    return
  end
  local loaded = family(name)
  if not loaded then
    -- Broken: said again on standard error; the run starts on the index instead.
    io.stderr:write(string.format("Gallery: %s is broken: %s\n", name, gallery.broken[name]))
    io.stderr:flush()
    if gallery.scene == nil then gallery.show("index") end
    return
  end
  gallery.current = name
  local scene = loaded.create(gallery)
  -- Back in the top-left corner of every family scene.
  local size = gallery.size()
  gallery.listen(scene, function(x, y)
    if x < 48 and y > size.height - 48 then gallery.show("index") end
  end, gallery.step)
  gallery.rect(scene, 8, size.height - 40, 32, 32, ccc3(90, 90, 110))
  sayWhenReady(scene, name)
  run(scene, kind or "open")
  say("showing %s", name)
end

-- Moves to the next (1) or previous (-1) scene, the index counting as the first. One
-- key is one step: a second handler of the same key in the same frame changes nothing.
function gallery.step(delta)
  local frame = CCDirector:sharedDirector():getTotalFrames()
  if gallery.steppedAt == frame then return end
  gallery.steppedAt = frame
  local order = { "index" }
  for _, n in ipairs(gallery.names) do order[#order + 1] = n end
  local at = 1
  for i, n in ipairs(order) do
    if n == gallery.current then at = i end
  end
  gallery.show(order[(at - 1 + delta) % #order + 1], delta > 0 and "forward" or "backward")
end

-- The label of a menu item: the title in the gallery's bitmap font, or a TrueType
-- label when the font cannot be read.
local function itemLabel(title)
  local label = CCLabelBMFont:create(string.upper(title), "font/gallery-font.fnt")
  if label then return label end
  return gallery.label(title)
end

-- The index: a menu of the family scenes' titles, one under the other, and a dot per
-- run of the sample (up to ten) along the bottom. gallery.items keeps each item with
-- its scene's name.
function gallery.index()
  local scene = CCScene:create()
  local size = gallery.size()
  gallery.rect(scene, 0, 0, size.width, size.height, ccc3(24, 28, 40))
  local menu = CCMenu:create()
  gallery.items = {}
  for i, name in ipairs(gallery.names) do
    local loaded = family(name)
    local item
    if loaded then
      item = CCMenuItemLabel:create(itemLabel(loaded.title))
      item:registerScriptTapHandler(function() gallery.show(name) end)
    else
      -- A broken family: marked in red; a tap says why again (gallery.show).
      item = CCMenuItemLabel:create(itemLabel(name .. " (broken)"))
      item:setColor(ccc3(240, 80, 70))
      item:registerScriptTapHandler(function() gallery.show(name) end)
    end
    item:setTag(i)
    item:setScale(2)
    menu:addChild(item)
    gallery.items[i] = { name = name, item = item }
  end
  menu:alignItemsVerticallyWithPadding(kTileGap / 2)
  scene:addChild(menu)
  for i = 1, math.min(gallery.runs, 10) do
    gallery.rect(scene, kTileGap + (i - 1) * 20, kTileGap, 12, 12, ccc3(230, 230, 230))
  end
  gallery.listen(scene, function() end, gallery.step)
  return scene
end

-- Starts the gallery: runs counts the sample's runs so far (the saved variables keep it).
function gallery.start(runs)
  gallery.runs = runs or 0
  CCLabelTTF:setDefaultFontSize(kFontSize)
  gallery.show(os.getenv("RZ_SAMPLE_SCENE") or "index")
end

return gallery

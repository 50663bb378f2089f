-- A scene of sheet sprites built and run from Lua: loose and batched, coloured,
-- flipped and rotated; the frame read back has each sprite's colours where the
-- script put them.
dofile(debug.getinfo(1, 'S').source:match('^@(.*/)') .. 'lib/classes.lua')

local plist, png = Sheet.write(T.dir, 'scene')

local function near(want, got, what)
  for i = 1, 3 do
    if math.abs(want[i] - got[i]) > 8 then
      error(string.format('%s: want %d,%d,%d got %d,%d,%d', what, want[1], want[2], want[3], got[1], got[2], got[3]), 2)
    end
  end
end

case('each sprite shows its colours where the script put it', function()
  CCSpriteFrameCache:sharedSpriteFrameCache():addSpriteFramesWithFile(plist)
  local texture = CCTextureCache:sharedTextureCache():addImage(png)
  texture:setAliasTexParameters()
  local scene = CCScene:create()
  -- Each sprite drawn twice its size: an 8-point frame covers 16 pixels, the whole
  -- 16-point sheet 32 with 16-pixel quadrants.
  local function place(sprite, x, y, parent)
    sprite:setScale(2)
    sprite:setPosition(x, y)
    ;(parent or scene):addChild(sprite)
    return sprite
  end
  local batch = CCSpriteBatchNode:createWithTexture(texture)
  scene:addChild(batch)
  place(CCSprite:createWithSpriteFrameName('red.png'), 12, 12)
  place(CCSprite:createWithSpriteFrameName('green.png'), 36, 12, batch)
  place(CCSprite:createWithSpriteFrameName('white.png'), 60, 12):setColor(ccc3(255, 0, 255))
  place(CCSprite:createWithSpriteFrameName('blue.png'), 84, 12):setColor(ccc3(0, 0, 128))
  place(CCSprite:create(png), 20, 60):setFlipX(true)
  place(CCSprite:create(png), 60, 60):setRotation(90)
  place(CCSprite:createWithTexture(texture, CCRectMake(0, 0, 16, 16)), 100, 60, batch):setRotation(180)
  runScene(scene)
  T.step(2)

  local c = Sheet.colours
  local rows = {
    { 12, 12, c.red, 'loose red' },
    { 36, 12, c.green, 'batched green' },
    { 60, 12, { 255, 0, 255 }, 'white coloured magenta' },
    { 84, 12, { 0, 0, 128 }, 'blue darkened' },
    { 20 - 8, 60 + 8, c.green, 'flipped: green at top left' },
    { 20 + 8, 60 + 8, c.red, 'flipped: red at top right' },
    { 20 - 8, 60 - 8, c.white, 'flipped: white at bottom left' },
    { 60 + 8, 60 + 8, c.red, 'rotated: red at top right' },
    { 60 - 8, 60 + 8, c.blue, 'rotated: blue at top left' },
    { 60 - 8, 60 - 8, c.white, 'rotated: white at bottom left' },
    { 100 - 8, 60 + 8, c.white, 'batched, turned: white at top left' },
    { 100 + 8, 60 - 8, c.red, 'batched, turned: red at bottom right' },
  }
  for _, row in ipairs(rows) do
    near(row[3], { T.pixel(row[1], row[2]) }, row[4])
  end
  local clear = { T.pixel(10, 120) }
  ok(clear[1] + clear[2] + clear[3] < 24, 'nothing drawn where no sprite stands')
end)

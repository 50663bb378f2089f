-- The sprites scene: sprites from the bundle's small sheet, four in a batch node and
-- four loose ones, coloured, flipped and turning; the star comes by its name through
-- the sprite map ("star.png" names the sheet "image/gallery.plist"). A touch moves the
-- star there.
local sprites = { title = "Sprites" }

local kSheet = "image/gallery.plist"
local kFrames = { "ball.png", "star.png", "box.png", "leaf.png" }

local function loadSheet()
  CCSpriteFrameCache:sharedSpriteFrameCache():addSpriteFramesWithFile(kSheet)
end

-- The index tile's picture: the star, large.
function sprites.icon(gallery, scene, x, y)
  local star = CCSprite:create("star.png")
  if not star then return end
  star:setScale(3)
  star:setPosition(x, y)
  scene:addChild(star)
end

function sprites.create(gallery)
  loadSheet()
  local scene = CCScene:create()
  local size = gallery.size()
  gallery.rect(scene, 0, 0, size.width, size.height, ccc3(30, 40, 36))

  -- The batch: one draw for the four frames, in a row across the top half.
  local texture = CCSpriteFrameCache:sharedSpriteFrameCache():spriteFrameByName(kFrames[1]):getTexture()
  local batch = CCSpriteBatchNode:createWithTexture(texture)
  scene:addChild(batch)
  local step = size.width / (#kFrames + 1)
  for i, name in ipairs(kFrames) do
    local sprite = CCSprite:createWithSpriteFrameName(name)
    sprite:setScale(4)
    sprite:setPosition(step * i, size.height * 0.7)
    batch:addChild(sprite)
  end

  -- The loose ones below: coloured, flipped and turning.
  local turning = {}
  for i, name in ipairs(kFrames) do
    local sprite = CCSprite:createWithSpriteFrameName(name)
    sprite:setScale(4)
    sprite:setPosition(step * i, size.height * 0.4)
    sprite:setColor(ccc3(255, 255 - 50 * i, 128 + 30 * i))
    sprite:setFlipX(i % 2 == 0)
    sprite:setFlipY(i == 3)
    scene:addChild(sprite)
    turning[#turning + 1] = sprite
  end

  -- The star by name, through the sprite map; the touch moves it.
  local star = CCSprite:create("star.png")
  star:setScale(6)
  star:setPosition(size.width / 2, size.height * 0.15)
  scene:addChild(star, 1)
  gallery.listen(scene, function(x, y) star:setPosition(x, y) end)

  scene:scheduleUpdateWithPriorityLua(function(dt)
    for i, sprite in ipairs(turning) do
      sprite:setRotation(sprite:getRotation() + dt * 45 * i)
    end
  end, 0)
  return scene
end

return sprites

-- The effects scene: a picture bent in turn by waves, liquid and a page turn (the
-- sample draws in 2D, where effects that only lift the mesh show nothing); a
-- render texture's snapshot of the sheet's sprites shown as a sprite; a ball
-- following a spline through the scene; and a box turned by the orbit camera. A
-- touch moves the turning box there.
local effects = { title = "Effects" }

local sheet = require("gallery/lib/sheet")
local kSheet = sheet.file

local frameNamed = sheet.frame
local sprite = sheet.sprite

local function sequence(...)
  local steps = CCArray:create()
  for i = 1, select("#", ...) do steps:addObject((select(i, ...))) end
  return CCSequence:create(steps)
end

-- The bent picture: four coloured quarters of the lower half of the window.
local function picture(gallery, parent, w, h)
  local node = CCNode:create()
  gallery.rect(node, 0, 0, w / 2, h / 4, ccc3(200, 60, 60))
  gallery.rect(node, w / 2, 0, w / 2, h / 4, ccc3(60, 160, 70))
  gallery.rect(node, 0, h / 4, w / 2, h / 4, ccc3(60, 90, 200))
  gallery.rect(node, w / 2, h / 4, w / 2, h / 4, ccc3(230, 200, 60))
  parent:addChild(node)
  return node
end

function effects.icon(gallery, scene, x, y)
  CCSpriteFrameCache:sharedSpriteFrameCache():addSpriteFramesWithFile(kSheet)
  if not frameNamed("star.png") then return end
  local star = sprite(scene, "star.png", x, y)
  star:runAction(CCRepeatForever:create(CCOrbitCamera:create(2, 1, 0, 0, 360, 0, 0)))
end

function effects.create(gallery)
  CCSpriteFrameCache:sharedSpriteFrameCache():addSpriteFramesWithFile(kSheet)
  local scene = CCScene:create()
  local size = gallery.size()
  local w, h = size.width, size.height
  gallery.rect(scene, 0, 0, w, h, ccc3(30, 34, 44))

  -- Waves, liquid and a page turn in turn, each switched off before the next.
  local bent = picture(gallery, scene, w, h)
  local grid = CCSizeMake(16, 12)
  local turn = CCPageTurn3D:create(1.5, grid)
  bent:runAction(CCRepeatForever:create(sequence(
    CCWaves:create(3, grid, 3, 12, true, true), CCStopGrid:create(),
    CCLiquid:create(3, grid, 3, 12), CCStopGrid:create(),
    turn, turn:reverse(), CCStopGrid:create())))

  -- A snapshot of three sprites drawn into a render texture, shown as a sprite.
  local snapshot = CCRenderTexture:create(96, 48)
  if snapshot then
    snapshot:beginWithClear(0.2, 0.2, 0.3, 1)
    for i, name in ipairs({ "ball.png", "star.png", "box.png" }) do
      local s = CCSprite:createWithSpriteFrame(frameNamed(name))
      s:setScale(2)
      s:setPosition(i * 28 - 8, 24)
      s:visit()
    end
    snapshot:endToLua()
    local shown = CCSprite:createWithTexture(snapshot:getSprite():getTexture())
    shown:setFlipY(true)
    shown:setPosition(w * 0.78, h * 0.85)
    scene:addChild(shown)
  end

  -- A ball on a closed spline through the upper half.
  local path = CCPointArray:create(5)
  path:addControlPoint(ccp(w * 0.1, h * 0.6))
  path:addControlPoint(ccp(w * 0.3, h * 0.9))
  path:addControlPoint(ccp(w * 0.55, h * 0.65))
  path:addControlPoint(ccp(w * 0.35, h * 0.55))
  path:addControlPoint(ccp(w * 0.1, h * 0.6))
  local ball = sprite(scene, "ball.png", w * 0.1, h * 0.6)
  ball:runAction(CCRepeatForever:create(CCCatmullRomTo:create(4, path)))

  -- A box turned about its vertical axis by the orbit camera.
  local box = sprite(scene, "box.png", w * 0.78, h * 0.62)
  box:runAction(CCRepeatForever:create(CCOrbitCamera:create(3, 1, 0, 0, 360, 0, 0)))

  gallery.listen(scene, function(x, y)
    box:setPosition(x, y)
  end, gallery.step)
  return scene
end

return effects

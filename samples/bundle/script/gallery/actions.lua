-- The actions scene: sprites of the bundle's sheet moving for ever on eased paths,
-- turning, jumping, following a Bezier curve, fading, changing colour and playing
-- the sheet's frames as an animation; a call-back counts the laps of the mover.
-- A touch sends the leaf there along a bouncing ease.
local actions = { title = "Actions" }

local sheet = require("gallery/lib/sheet")
local kSheet = sheet.file
local kFrames = { "ball.png", "star.png", "box.png", "leaf.png" }

local frameNamed = sheet.frame
local sprite = sheet.sprite

-- An action and its reverse, one after the other, for ever.
local function backAndForth(action)
  local there = CCArray:create()
  there:addObject(action)
  there:addObject(action:reverse())
  return CCRepeatForever:create(CCSequence:create(there))
end

-- The sheet's four frames, a tenth of a second each.
local function framesAnimation()
  local frames = CCArray:create()
  for _, name in ipairs(kFrames) do frames:addObject(frameNamed(name)) end
  return CCAnimation:createWithSpriteFrames(frames, 0.1)
end

-- The index tile's picture: a turning box.
function actions.icon(gallery, scene, x, y)
  CCSpriteFrameCache:sharedSpriteFrameCache():addSpriteFramesWithFile(kSheet)
  if not frameNamed("box.png") then return end
  local box = sprite(scene, "box.png", x, y)
  box:runAction(CCRepeatForever:create(CCRotateBy:create(2, 360)))
end

function actions.create(gallery)
  CCSpriteFrameCache:sharedSpriteFrameCache():addSpriteFramesWithFile(kSheet)
  local scene = CCScene:create()
  local size = gallery.size()
  local w, h = size.width, size.height
  gallery.rect(scene, 0, 0, w, h, ccc3(36, 30, 44))

  -- An eased move across and back; a call-back at each end counts the laps.
  local laps = 0
  local mover = sprite(scene, "ball.png", w * 0.2, h * 0.85)
  local lap = CCArray:create()
  lap:addObject(CCEaseSineInOut:create(CCMoveBy:create(1.2, ccp(w * 0.6, 0))))
  lap:addObject(CCCallFuncN:create(function(node)
    laps = laps + 1
    node:setFlipX(laps % 2 == 1)
  end))
  lap:addObject(CCEaseBackInOut:create(CCMoveBy:create(1.2, ccp(-w * 0.6, 0))))
  mover:runAction(CCRepeatForever:create(CCSequence:create(lap)))

  -- Turning at two speeds, the second one eased in and out.
  sprite(scene, "star.png", w * 0.25, h * 0.68):runAction(CCRepeatForever:create(CCRotateBy:create(2, 360)))
  sprite(scene, "star.png", w * 0.75, h * 0.68):runAction(
    backAndForth(CCEaseExponentialInOut:create(CCRotateBy:create(1.5, 180))))

  -- Jumping in place, and along a Bezier curve and back.
  sprite(scene, "box.png", w * 0.2, h * 0.45):runAction(
    CCRepeatForever:create(CCJumpBy:create(1.5, ccp(0, 0), h * 0.08, 2)))
  local curve = ccBezierConfig()
  curve.controlPoint_1 = ccp(w * 0.15, h * 0.2)
  curve.controlPoint_2 = ccp(w * 0.35, -h * 0.2)
  curve.endPosition = ccp(w * 0.45, 0)
  sprite(scene, "leaf.png", w * 0.35, h * 0.45):runAction(backAndForth(CCBezierBy:create(2, curve)))

  -- Fading out and in, and changing colour.
  sprite(scene, "ball.png", w * 0.25, h * 0.22):runAction(backAndForth(CCFadeOut:create(1)))
  local tints = CCArray:create()
  tints:addObject(CCTintTo:create(0.8, 255, 80, 80))
  tints:addObject(CCTintTo:create(0.8, 80, 255, 80))
  tints:addObject(CCTintTo:create(0.8, 80, 80, 255))
  sprite(scene, "box.png", w * 0.5, h * 0.22):runAction(CCRepeatForever:create(CCSequence:create(tints)))

  -- The sheet's frames as an animation.
  sprite(scene, "ball.png", w * 0.75, h * 0.22):runAction(CCRepeatForever:create(CCAnimate:create(framesAnimation())))

  -- A touch sends a leaf there, bouncing in at the end.
  local leaf = sprite(scene, "leaf.png", w * 0.5, h * 0.08)
  gallery.listen(scene, function(x, y)
    leaf:stopAllActions()
    leaf:runAction(CCEaseBounceOut:create(CCMoveTo:create(0.8, ccp(x, y))))
  end, gallery.step)
  return scene
end

return actions

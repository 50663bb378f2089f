-- The special nodes scene: a radial and a bar progress timer filled for ever by the
-- progress actions, a motion streak that circles on its own and follows the touch
-- once touched, a clipping node showing sliding stripes through a turning star, and a
-- parallax node whose three rows move at their own rates as the node sways.
local nodes = { title = "Nodes" }

local sheet = require("gallery/lib/sheet")

-- An action and then its opposite, for ever.
local function backAndForth(there, back)
  return CCRepeatForever:create(CCSequence:createWithTwoActions(there, back))
end

-- The timers: a star swept round, and a box filled from the left and emptied again.
local function progressTimers(scene, w, h)
  local radial = CCProgressTimer:create(CCSprite:createWithSpriteFrame(sheet.frame("star.png")))
  radial:setScale(6)
  radial:setPosition(w * 0.25, h * 0.82)
  radial:runAction(CCRepeatForever:create(CCProgressTo:create(2, 100)))
  scene:addChild(radial)

  local bar = CCProgressTimer:create(CCSprite:createWithSpriteFrame(sheet.frame("box.png")))
  bar:setType(kCCProgressTimerTypeBar)
  bar:setMidpoint(ccp(0, 0))
  bar:setBarChangeRate(ccp(1, 0))
  bar:setScale(6)
  bar:setPosition(w * 0.25, h * 0.64)
  bar:runAction(backAndForth(CCProgressFromTo:create(1.5, 0, 100), CCProgressFromTo:create(1.5, 100, 0)))
  scene:addChild(bar)
end

-- The streak: round a circle until a touch takes it; two seconds after the last touch
-- it circles again.
local function motionStreak(gallery, scene, w, h)
  local streak = CCMotionStreak:create(0.6, 3, 24, ccc3(255, 200, 80), gallery.whiteTexture())
  scene:addChild(streak, 2)
  local angle, idle = 0, 2
  local centre, radius = ccp(w * 0.72, h * 0.72), math.min(w, h) * 0.15
  scene:scheduleUpdateWithPriorityLua(function(dt)
    idle = idle + dt
    if idle < 2 then return end
    angle = angle + dt * 3
    streak:setPosition(centre.x + radius * math.cos(angle), centre.y + radius * math.sin(angle))
  end, 0)
  local layer = CCLayer:create()
  layer:registerScriptTouchHandler(function(event, x, y)
    if event == "began" or event == "moved" then
      idle = 0
      streak:setPosition(x, y)
    end
    return true
  end)
  layer:setTouchEnabled(true)
  scene:addChild(layer)
end

-- The clipping node: coloured stripes sliding to and fro, seen through a turning star
-- (pixels of the star below half opacity do not count).
local function clippingNode(gallery, scene, w, h)
  local star = CCSprite:createWithSpriteFrame(sheet.frame("star.png"))
  star:setScale(8)
  star:runAction(CCRepeatForever:create(CCRotateBy:create(6, 360)))
  local clip = CCClippingNode:create(star)
  clip:setAlphaThreshold(0.5)
  clip:setPosition(w * 0.25, h * 0.3)
  local stripes = CCNode:create()
  local colours = { ccc3(230, 80, 80), ccc3(240, 200, 60), ccc3(80, 190, 120), ccc3(70, 130, 230) }
  for i = 0, 9 do
    gallery.rect(stripes, -130 + i * 26, -110, 13, 220, colours[i % #colours + 1])
  end
  stripes:runAction(backAndForth(CCMoveBy:create(1.5, ccp(60, 0)), CCMoveBy:create(1.5, ccp(-60, 0))))
  clip:addChild(stripes)
  scene:addChild(clip)
end

-- The parallax node on the right: a far row at a third of its movement, a middle row
-- moving with it and a near row at twice it. The node sways a tenth of the width to
-- the right and back, so the near row, the furthest travelled, ends a tenth in.
local function parallaxNode(scene, w, h)
  local parallax = CCParallaxNode:create()
  local rows = { { "leaf.png", 0.35, 0.36 }, { "ball.png", 1, 0.24 }, { "box.png", 2, 0.12 } }
  for z, row in ipairs(rows) do
    for i = 0, 2 do
      local sprite = CCSprite:createWithSpriteFrame(sheet.frame(row[1]))
      sprite:setScale(1 + z)
      parallax:addChild(sprite, z, ccp(row[2], 0), ccp(w * (0.5 + i * 0.1), h * row[3]))
    end
  end
  parallax:runAction(backAndForth(CCEaseSineInOut:create(CCMoveBy:create(2, ccp(w * 0.1, 0))),
                                  CCEaseSineInOut:create(CCMoveBy:create(2, ccp(-w * 0.1, 0)))))
  scene:addChild(parallax)
end

function nodes.create(gallery)
  CCSpriteFrameCache:sharedSpriteFrameCache():addSpriteFramesWithFile(sheet.file)
  local scene = CCScene:create()
  local size = gallery.size()
  local w, h = size.width, size.height
  gallery.rect(scene, 0, 0, w, h, ccc3(26, 32, 38))
  progressTimers(scene, w, h)
  clippingNode(gallery, scene, w, h)
  parallaxNode(scene, w, h)
  motionStreak(gallery, scene, w, h)
  return scene
end

return nodes

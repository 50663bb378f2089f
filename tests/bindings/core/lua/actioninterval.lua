-- Interval action bindings: the factories and their overload choices, number
-- conversions, the Bezier record, reverse types, animate and targeted actions.
dofile(debug.getinfo(1, 'S').source:match('^@(.*/)') .. 'lib/actions.lua')

-- Runs the action on a fresh sprite on stage until it ends; returns the sprite. An
-- action not yet running is released at the end of the next frame, so the action
-- may come as a function that makes it.
local function ran(action, setup)
  local sprite = onStage(CCSprite:create())
  if setup then setup(sprite) end
  if type(action) == 'function' then action = action() end
  sprite:runAction(action)
  untilIdle(sprite)
  return sprite
end

case('overloads: rotate-by, scale-to and scale-by', function()
  local rows = {
    { 'CCRotateBy', function() return CCRotateBy:create(0.05, 90) end, function(s) near(90, s:getRotation()) end },
    { 'CCRotateBy', function() return CCRotateBy:create(0.05, 90, 45) end, function(s) near(90, s:getRotation()) end },
    { 'CCScaleTo', function() return CCScaleTo:create(0.05, 2) end,
      function(s) near(2, s:getScaleX()) near(2, s:getScaleY()) end },
    { 'CCScaleTo', function() return CCScaleTo:create(0.05, 2, 3) end,
      function(s) near(2, s:getScaleX()) near(3, s:getScaleY()) end },
    { 'CCScaleBy', function() return CCScaleBy:create(0.05, 3) end,
      function(s) near(3, s:getScaleX()) near(3, s:getScaleY()) end },
    { 'CCScaleBy', function() return CCScaleBy:create(0.05, 2, 4) end,
      function(s) near(2, s:getScaleX()) near(4, s:getScaleY()) end },
  }
  each(rows, function(row)
    eq(row[1], tolua.type(row[2]()))
    row[3](ran(row[2]))
  end)
  local err = raises("error in function 'create'", CCScaleBy.create, CCScaleBy, 0.5, 2, 'x')
  ok(err:find("argument #4 is 'string'; '[no object]' expected", 1, true), err)
end)

case('moves, jumps, skews and their checks', function()
  near(40, ran(function() return CCMoveTo:create(0.05, ccp(30, 40)) end):getPositionY(), 'move-to')
  local s = ran(function() return CCMoveBy:create(0.05, ccp(5, -5)) end, function(n) n:setPosition(1, 1) end)
  near(6, s:getPositionX()) near(-4, s:getPositionY())
  raises("error in function 'create'", CCMoveTo.create, CCMoveTo, 1, nil)
  s = ran(function() return CCSkewBy:create(0.05, 10, 20) end)
  near(10, s:getSkewX()) near(20, s:getSkewY())
  s = ran(function() return CCSkewTo:create(0.05, 30, 40) end)
  near(30, s:getSkewX()) near(40, s:getSkewY())
  s = ran(function() return CCJumpTo:create(0.05, ccp(7, 8), 20, 2) end)
  near(7, s:getPositionX()) near(8, s:getPositionY())
end)

case('a jump count of 3.9 jumps 3 times', function()
  -- Three jumps over 0.5 s peak at 1/6 of the way (frame 5 after the first):
  -- 4 h f (1 - f) with f = 0.5; four jumps would be at 44.4 there.
  local sprite = onStage(CCSprite:create())
  sprite:runAction(CCJumpBy:create(0.5, ccp(0, 0), 50, 3.9))
  T.step(6)
  near(50, sprite:getPositionY(), 'the first peak', 0.5)
  sprite:stopAllActions()
end)

case('the Bezier record: fields in place, checked assignment, copied by the action', function()
  local config = ccBezierConfig()
  eq('ccBezierConfig', tolua.type(config))
  eq(0, config.endPosition.x) eq(0, config.controlPoint_2.y)
  config.controlPoint_1 = ccp(50, 100)
  eq(50, config.controlPoint_1.x)
  config.controlPoint_2.y = 7
  eq(7, config.controlPoint_2.y)
  raises('invalid type in variable assignment.', function() config.endPosition = 3 end)
  raises('invalid type in variable assignment.', function() config.endPosition = nil end)
  config.endPosition = ccp(40, 20)
  local to = CCBezierTo:create(0.05, config)
  to:retain()
  config.endPosition = ccp(0, 0)
  local s = ran(to)
  to:release()
  near(40, s:getPositionX()) near(20, s:getPositionY())
  local kept = ccBezierConfig:new_local()
  kept.endPosition = ccp(1, 2)
  s = ran(function() return CCBezierBy:create(0.05, kept) end, function(n) n:setPosition(10, 10) end)
  near(11, s:getPositionX()) near(12, s:getPositionY())
end)

case('fades and tints on a sprite; byte conversions', function()
  local s = ran(function() return CCFadeTo:create(0.05, 127.9) end)
  eq(127, s:getOpacity())
  s = ran(function() return CCFadeOut:create(0.05) end) eq(0, s:getOpacity())
  s = ran(function() return CCFadeIn:create(0.05) end, function(n) n:setOpacity(0) end) eq(255, s:getOpacity())
  s = ran(function() return CCTintTo:create(0.05, 10, 20.7, 30) end)
  local c = s:getColor()
  eq(10, c.r) eq(20, c.g) eq(30, c.b)
  s = ran(function() return CCTintBy:create(0.05, -50, 5, 300) end, function(n) n:setColor(ccc3(20, 20, 20)) end)
  c = s:getColor()
  eq(0, c.r, 'held at 0') eq(25, c.g) eq(255, c.b, 'held at 255')
  s = ran(function() return CCBlink:create(0.05, 5.5) end)
  eq(true, s:isVisible(), 'visibility restored')
end)

case('reverse types and the reversible classes', function()
  local rows = {
    CCRotateBy:create(1, 5), CCMoveBy:create(1, ccp(1, 1)), CCSkewBy:create(1, 1, 1),
    CCJumpBy:create(1, ccp(1, 1), 1, 1), CCBezierBy:create(1, ccBezierConfig()), CCScaleBy:create(1, 2),
    CCBlink:create(1, 2), CCFadeIn:create(1), CCFadeOut:create(1), CCTintBy:create(1, 1, 1, 1),
    CCDelayTime:create(1), CCReverseTime:create(CCDelayTime:create(1)),
  }
  each(rows, function(action)
    local r = action:reverse()
    eq('CCActionInterval', tolua.type(r), tolua.type(action))
    eq(1, r:getDuration(), tolua.type(action))
  end)
  eq(nil, CCReverseTime:create(nil))
end)

case('animate: its animation, set and cleared', function()
  local frames = CCArray:create()
  local animation = CCAnimation:create(frames, 0.1, 1)
  local animate = CCAnimate:create(animation)
  eq('CCAnimate', tolua.type(animate))
  ok(rawequal(animation, animate:getAnimation()), 'the same animation value')
  animate:setAnimation(nil)
  eq(nil, animate:getAnimation())
  eq(nil, animate:reverse(), 'nothing to reverse')
  animate:setAnimation(animation)
  eq('CCActionInterval', tolua.type(animate:reverse()))
  eq(nil, CCAnimate:create(nil))
end)

case('targeted: runs on its own node', function()
  local other = CCNode:create()
  local runner = onStage(CCNode:create(), other)
  local targeted = CCTargetedAction:create(other, CCMoveBy:create(0.05, ccp(9, 0)))
  targeted:retain()
  eq('CCTargetedAction', tolua.type(targeted))
  ok(rawequal(other, targeted:getForcedTarget()), 'the forced node')
  runner:runAction(targeted)
  untilIdle(runner)
  near(9, other:getPositionX()) near(0, runner:getPositionX())
  targeted:setForcedTarget(nil)
  eq(nil, targeted:getForcedTarget())
  targeted:release()
end)

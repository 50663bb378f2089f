-- Progress timer bindings: the type constants and the checked type, the percentage
-- held to 0..100 and driven by the progress actions on a stepped clock, the
-- direction flags, midpoint and change rate as copies, the colour and opacity of
-- the sprite, the part of the sprite drawn, and a hostile pass.
local here = debug.getinfo(1, 'S').source:match('^@(.*/)')
dofile(here .. 'lib/actions.lua')
dofile(here .. 'lib/hostile.lua')

local plist, png = Sheet.write(T.dir, 'progresstimer')
local function timer() return CCProgressTimer:create(CCSprite:create(png)) end

case('create, type and the clamped percentage', function()
  eq(0, kCCProgressTimerTypeRadial)
  eq(1, kCCProgressTimerTypeBar)
  local sprite = CCSprite:create(png)
  local t = CCProgressTimer:create(sprite)
  eq('CCProgressTimer', tolua.type(t))
  ok(rawequal(sprite, t:getSprite()), 'the sprite by id')
  eq(kCCProgressTimerTypeRadial, t:getType())
  eq(0, t:getPercentage())
  t:setType(kCCProgressTimerTypeBar)
  eq(kCCProgressTimerTypeBar, t:getType())
  each({ 2, -1, 2 ^ 40, 0 / 0 }, function(v)
    if v == v then raises('setType', t.setType, t, v) end
  end)
  eq(kCCProgressTimerTypeBar, t:getType())
  local rows = { { 150, 100 }, { -5, 0 }, { 40.5, 40.5 }, { 100, 100 }, { 0, 0 } }
  each(rows, function(row)
    t:setPercentage(row[1])
    eq(row[2], t:getPercentage(), tostring(row[1]))
  end)
  local empty = CCProgressTimer:create(nil)
  eq(nil, empty:getSprite())
  empty:setPercentage(50)
  eq(50, empty:getPercentage())
end)

case('driven by the progress actions', function()
  local t = onStage(timer())
  t:runAction(CCProgressTo:create(0.5, 80))
  T.step(10)
  local midway = t:getPercentage()
  ok(midway > 0 and midway < 80, 'part of the way: ' .. midway)
  untilIdle(t)
  near(80, t:getPercentage())
  -- A full timer starts a new fill from empty.
  t:setPercentage(100)
  t:runAction(CCProgressTo:create(0.1, 30))
  T.step(1)
  ok(t:getPercentage() < 30, 'from empty again: ' .. t:getPercentage())
  untilIdle(t)
  near(30, t:getPercentage())
  t:runAction(CCProgressFromTo:create(0.1, 10, 90):reverse())
  untilIdle(t)
  near(10, t:getPercentage())
  t:runAction(CCProgressFromTo:create(0.1, 0, 150))
  untilIdle(t)
  eq(100, t:getPercentage(), 'held to 100 on the way')
end)

case('direction flags, midpoint and change rate', function()
  local t = timer()
  eq(false, t:isReverseDirection())
  t:setReverseDirection(true)
  eq(true, t:isReverseDirection())
  t:setReverseDirection(false)
  t:setReverseProgress(true)
  eq(true, t:isReverseDirection())

  local mid = t:getMidpoint()
  eq(0.5, mid.x)
  mid.x = 0.9
  eq(0.5, t:getMidpoint().x, 'a copy')
  t:setMidpoint(ccp(2, -1))
  eq(1, t:getMidpoint().x)
  eq(0, t:getMidpoint().y)
  raises("error in function 'setMidpoint'", t.setMidpoint, t, nil)
  t:setBarChangeRate(ccp(0, 1))
  eq(0, t:getBarChangeRate().x)
  eq(1, t:getBarChangeRate().y)
  raises("error in function 'setBarChangeRate'", t.setBarChangeRate, t, nil)
end)

case('colour and opacity are the sprite ones', function()
  local t = timer()
  local sprite = t:getSprite()
  local colour = t:getColor()
  eq('const ccColor3B', tolua.type(colour))
  t:setColor(ccc3(10, 20, 30))
  eq(20, colour.g, 'not a copy')
  eq(20, sprite:getColor().g)
  t:setOpacity(128)
  eq(128, t:getOpacity())
  eq(128, sprite:getOpacity())
  t:setOpacityModifyRGB(true)
  eq(false, t:isOpacityModifyRGB())
  raises("error in function 'setColor'", t.setColor, t, nil)
end)

-- The red, green and blue of the frame at (x, y), each as 1 when above half.
local function at(x, y)
  local r, g, b = T.pixel(x, y)
  return (r > 128 and 'R' or '.') .. (g > 128 and 'G' or '.') .. (b > 128 and 'B' or '.')
end

case('the part of the sprite drawn', function()
  -- The 16-point sheet four times its size around (64, 64): red top left, green top
  -- right, blue bottom left, white bottom right.
  local t = timer()
  t:getSprite():getTexture():setAliasTexParameters()
  t:setScale(4)
  t:setPosition(64, 64)
  onStage(t)
  local rows = {
    -- type, midpoint, rate, reverse, percentage, top left, top right, bottom left, bottom right
    { kCCProgressTimerTypeBar, ccp(0, 0), ccp(1, 0), false, 50, 'R..', '...', '..B', '...' },
    { kCCProgressTimerTypeBar, ccp(0, 0), ccp(0, 1), false, 50, '...', '...', '..B', 'RGB' },
    { kCCProgressTimerTypeRadial, ccp(0.5, 0.5), ccp(1, 1), false, 25, '...', '.G.', '...', '...' },
    { kCCProgressTimerTypeRadial, ccp(0.5, 0.5), ccp(1, 1), true, 25, 'R..', '...', '...', '...' },
    { kCCProgressTimerTypeRadial, ccp(0.5, 0.5), ccp(1, 1), false, 100, 'R..', '.G.', '..B', 'RGB' },
    { kCCProgressTimerTypeRadial, ccp(0.5, 0.5), ccp(1, 1), false, 0, '...', '...', '...', '...' },
  }
  each(rows, function(row)
    t:setType(row[1])
    t:setMidpoint(row[2])
    t:setBarChangeRate(row[3])
    t:setReverseProgress(row[4])
    t:setPercentage(row[5] == 0 and 1 or 0)
    t:setPercentage(row[5])
    T.step(1)
    local what = row[1] .. ' ' .. row[5] .. (row[4] and ' reversed' or '')
    eq(row[6], at(48, 80), what .. ': top left')
    eq(row[7], at(80, 80), what .. ': top right')
    eq(row[8], at(48, 48), what .. ': bottom left')
    eq(row[9], at(80, 48), what .. ': bottom right')
  end)
end)

case('only Lua errors come out of hostile calls', function()
  runScene(CCScene:create())
  local calls, failures = hostileCalls({
    -- A longer run by hand: RZ_FUZZ_ROUNDS rounds from RZ_FUZZ_SEED.
    rounds = tonumber(os.getenv('RZ_FUZZ_ROUNDS')), seed = tonumber(os.getenv('RZ_FUZZ_SEED')),
    classes = { 'CCProgressTimer' }, values = { png }, hold = true,
    makers = {
      timer, function() return CCProgressTimer:create(nil) end, function() return CCSprite:create(png) end,
      function() return ccp(0.25, 3) end, function() return ccc3(1, 2, 3) end,
    },
    afterRound = function(pool)
      local scene = CCDirector:sharedDirector():getRunningScene()
      for i, v in ipairs(pool) do
        if tolua.type(v) == 'CCProgressTimer' and pcall(scene.addChild, scene, v) then
          pcall(v.runAction, v, CCProgressFromTo:create(0.03, -i, i * 30))
        end
      end
      T.step(3)
      scene:removeAllChildrenWithCleanup(true)
    end,
  })
  ok(calls - failures > 100 and failures > 0, calls .. ' calls, ' .. failures .. ' Lua errors')
end)

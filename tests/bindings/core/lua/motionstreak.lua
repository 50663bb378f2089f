-- Motion streak bindings: the create overloads, the fixed opacity, the modes, the
-- colour pushed as a reference to the streak's own, the texture and blend accessors,
-- and a ribbon drawn along the path the script moves the streak on.
local here = debug.getinfo(1, 'S').source:match('^@(.*/)')
dofile(here .. 'lib/classes.lua')
dofile(here .. 'lib/hostile.lua')

local plist, png = Sheet.write(T.dir, 'motionstreak')
local function texture() return CCTextureCache:sharedTextureCache():addImage(png) end

case('create overloads', function()
  local white = ccc3(255, 255, 255)
  local rows = {
    { 'a texture object', function() return CCMotionStreak:create(1, 2, 10, white, texture()) end, true },
    { 'a file path', function() return CCMotionStreak:create(1, 2, 10, white, png) end, true },
    { 'nil: no texture', function() return CCMotionStreak:create(1, -1, 10, white, nil) end, false },
  }
  each(rows, function(row)
    local streak = row[2]()
    eq('CCMotionStreak', tolua.type(streak), row[1])
    eq(row[3], streak:getTexture() ~= nil, row[1])
    if row[3] then ok(rawequal(texture(), streak:getTexture()), row[1]) end
  end)
  local err = raises("error in function 'create'", CCMotionStreak.create, CCMotionStreak, 1, 2, 10, nil, png)
  ok(err:find('argument #5', 1, true), err)
  raises("error in function 'create'", CCMotionStreak.create, CCMotionStreak, 1, 2, 10, white)
  raises("error in function 'create'", CCMotionStreak.create, CCMotionStreak, 1, 2, 10, white, {})
  -- the engine refuses a negative fade time
  eq(nil, CCMotionStreak:create(-1, 2, 10, white, png))
end)

case('opacity is fixed; the modes are plain flags', function()
  local streak = CCMotionStreak:create(1, 2, 10, ccc3(9, 9, 9), nil)
  streak:setOpacity(128)
  eq(0, streak:getOpacity())
  streak:setOpacityModifyRGB(true)
  eq(false, streak:isOpacityModifyRGB())
  eq(true, streak:isFastMode())
  eq(false, streak:isStartingPositionInitialized())
  streak:setPosition(5, 6)
  eq(true, streak:isStartingPositionInitialized())
  eq(0, streak:getPositionX(), 'the node itself stays at its origin')
  streak:setFastMode(false)
  eq(false, streak:isFastMode())
  streak:setStartingPositionInitialized(false)
  eq(false, streak:isStartingPositionInitialized())
  raises("error in function 'isStartingPositionInitialized'", CCMotionStreak.isStartingPositionInitialized, CCNode:create())
  local dead = CCMotionStreak:create(1, 2, 10, ccc3(9, 9, 9), nil)
  T.step(1) -- the autoreleased streak is destroyed: its value stays
  raises(selferror('setStartingPositionInitialized'), dead.setStartingPositionInitialized, dead, true)
end)

case('colour: a reference to the streak own; tint; blend copies', function()
  local streak = CCMotionStreak:create(1, 2, 10, ccc3(10, 20, 30), texture())
  local colour = streak:getColor()
  eq('const ccColor3B', tolua.type(colour))
  eq(20, colour.g)
  streak:setColor(ccc3(1, 2, 3))
  eq(2, colour.g, 'read after setColor')
  streak:tintWithColor(ccc3(7, 8, 9))
  eq(8, colour.g, 'read after tintWithColor')
  raises("error in function 'tintWithColor'", streak.tintWithColor, streak, nil)

  local blend = streak:getBlendFunc()
  eq(GL_SRC_ALPHA, blend.src)
  eq(GL_ONE_MINUS_SRC_ALPHA, blend.dst)
  blend.src = GL_ONE
  eq(GL_SRC_ALPHA, streak:getBlendFunc().src, 'a copy')
  streak:setBlendFunc(blend)
  eq(GL_ONE, streak:getBlendFunc().src)
end)

case('texture: setting the held one keeps its count', function()
  local tex = texture()
  local streak = CCMotionStreak:create(1, 2, 10, ccc3(255, 255, 255), tex)
  local n = tex:retainCount()
  streak:setTexture(tex)
  eq(n, tex:retainCount())
  streak:setTexture(nil)
  eq(n - 1, tex:retainCount())
  eq(nil, streak:getTexture())
end)

-- The pixels of row y, x from 0 to the width, that are not black.
local function lit(y)
  local n = 0
  for x = 0, T.width - 1, 2 do
    local r, g, b = T.pixel(x, y)
    if r + g + b > 0 then n = n + 1 end
  end
  return n
end

case('the ribbon follows the path, with or without a texture', function()
  for _, tex in ipairs({ texture(), false }) do
    local streak = CCMotionStreak:create(2, 1, 16, ccc3(255, 255, 255), tex or nil)
    local scene = CCScene:create()
    scene:addChild(streak)
    runScene(scene)
    eq(0, lit(64), 'nothing before it moves')
    for x = 10, 110, 4 do
      streak:setPosition(x, 64)
      T.step(1)
    end
    if tex then ok(lit(64) > 20, 'a ribbon across the row: ' .. lit(64)) end
    streak:reset()
    T.step(1)
  end
end)

case('only Lua errors come out of hostile calls; the pool streaks then draw', function()
  runScene(CCScene:create())
  local calls, failures = hostileCalls({
    -- A longer run by hand: RZ_FUZZ_ROUNDS rounds from RZ_FUZZ_SEED.
    rounds = tonumber(os.getenv('RZ_FUZZ_ROUNDS')), seed = tonumber(os.getenv('RZ_FUZZ_SEED')),
    classes = { 'CCMotionStreak' }, values = { png, GL_ONE }, hold = true,
    makers = {
      function() return CCMotionStreak:create(0.5, 1, 8, ccc3(200, 100, 0), texture()) end,
      function() return CCMotionStreak:create(0, -1, 0, ccc3(1, 2, 3), nil) end, texture,
      function() return ccc3(4, 5, 6) end,
      function() local b = ccBlendFunc() b.src, b.dst = GL_ONE, GL_ZERO return b end,
      function() return CCNode:create() end,
    },
    afterRound = function(pool)
      local scene = CCDirector:sharedDirector():getRunningScene()
      for _, v in ipairs(pool) do
        if tolua.type(v) == 'CCMotionStreak' and pcall(scene.addChild, scene, v) then
          for i = 1, 3 do pcall(v.setPosition, v, i * 7, i * 5) T.step(1) end
        end
      end
      scene:removeAllChildrenWithCleanup(true)
    end,
  })
  ok(calls - failures > 50 and failures > 0, calls .. ' calls, ' .. failures .. ' Lua errors')
end)

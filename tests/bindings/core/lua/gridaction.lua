-- Grid action bindings: the create forms, grids per call, checked vertex access,
-- the amplitude wrappers and reuse; a sprite bent by waves and then turned by the
-- orbit camera, each read back against the undeformed frame.
dofile(debug.getinfo(1, 'S').source:match('^@(.*/)') .. 'lib/actions.lua')

local plist, png = Sheet.write(T.dir, 'gridaction')

-- A coarse sample of the frame: one pixel every 8 in each direction.
local function frame()
  local out = {}
  for y = 0, T.height - 1, 8 do
    for x = 0, T.width - 1, 8 do
      local r, g, b = T.pixel(x, y)
      out[#out + 1] = r * 65536 + g * 256 + b
    end
  end
  return out
end

local function differing(a, b)
  local n = 0
  for i = 1, #a do if a[i] ~= b[i] then n = n + 1 end end
  return n
end

case('create forms and their checks', function()
  local size = CCSizeMake(4, 4)
  local rows = {
    { 'CCWaves3D', function() return CCWaves3D:create(1, size, 2, 5) end },
    { 'CCFlipX3D', function() return CCFlipX3D:create(1) end },
    { 'CCFlipY3D', function() return CCFlipY3D:create(1) end },
    { 'CCLens3D', function() return CCLens3D:create(1, size, ccp(10, 10), 20) end },
    { 'CCRipple3D', function() return CCRipple3D:create(1, size, ccp(10, 10), 20, 2, 5) end },
    { 'CCShaky3D', function() return CCShaky3D:create(1, size, 3, nil) end },
    { 'CCLiquid', function() return CCLiquid:create(1, size, 2, 5) end },
    { 'CCWaves', function() return CCWaves:create(1, size, 2, 5, true, false) end },
    { 'CCTwirl', function() return CCTwirl:create(1, size, ccp(10, 10), 2, 5) end },
    { 'CCPageTurn3D', function() return CCPageTurn3D:create(1, size) end },
    { 'CCGridAction', function() return CCGridAction:create(1, size) end },
  }
  each(rows, function(row) eq(row[1], tolua.type(row[2]())) end)
  raises("error in function 'create'", CCShaky3D.create, CCShaky3D, 1, size, 3)
  raises("error in function 'create'", CCWaves3D.create, CCWaves3D, 1, nil, 2, 5)
  raises("error in function 'create'", CCFlipX3D.create, CCFlipX3D, 1, size)
  raises("error in function 'create'", CCGrid3DAction.create, CCGrid3DAction, 1, size)
  eq(nil, CCWaves3D:create(1, CCSizeMake(0, 4), 2, 5))
  eq(nil, CCWaves3D:create(1, CCSizeMake(300, 300), 2, 5))

  local waves = CCWaves3D:create(1, size, 2, 5)
  waves:setAmplitude(0.1)
  near(0.1, waves:getAmplitude(), 'amplitude', 1e-7)
  ok(waves:getGrid() ~= waves:getGrid(), 'a new grid per call')
  eq('CCGridBase', tolua.type(waves:getGrid()))
  local lens = CCLens3D:create(1, size, ccp(10, 10), 20)
  local centre = lens:getPosition()
  centre.x = 99
  eq(10, lens:getPosition().x)
end)

case('vertex access is checked against the running grid', function()
  local node = onStage(CCNode:create())
  local waves = CCWaves3D:create(5, CCSizeMake(4, 4), 1, 5)
  raises('vertex', waves.vertex, waves, ccp(0, 0))
  node:runAction(waves)
  T.step(2)
  local v = waves:originalVertex(ccp(4, 4))
  near(T.width, v.x) near(T.height, v.y)
  waves:setVertex(ccp(1, 1), vertex3(1, 2, 3))
  eq(2, waves:vertex(ccp(1, 1)).y)
  local rows = { ccp(5, 0), ccp(0, 5), ccp(-1, 0), ccp(0 / 0, 0), ccp(1e10, 1) }
  each(rows, function(p)
    raises('outside the grid', waves.vertex, waves, p)
    raises('outside the grid', waves.setVertex, waves, p, vertex3(0, 0, 0))
  end)
  raises("error in function 'vertex'", waves.vertex, waves, nil)
  node:stopAllActions()
end)

-- The rest z of grid point (1, 1) as a flat-amplitude effect of 2 x 2 starts.
local function restZ(node)
  local probe = CCWaves3D:create(10, CCSizeMake(2, 2), 1, 0)
  node:runAction(probe)
  T.step(1)
  local z = probe:originalVertex(ccp(1, 1)).z
  node:stopAction(probe)
  return z
end

case('reuse 2.9 gives two reuses; the amplitude wrappers', function()
  local node = onStage(CCNode:create())
  node:runAction(CCWaves3D:create(0.05, CCSizeMake(2, 2), 1, 5))
  untilIdle(node)
  node:runAction(CCReuseGrid:create(2.9))
  untilIdle(node)
  ok(restZ(node) ~= 0, 'first reuse')
  ok(restZ(node) ~= 0, 'second reuse')
  eq(0, restZ(node), 'a new grid')

  local inner = CCLiquid:create(0.1, CCSizeMake(2, 2), 1, 5)
  inner:retain()
  local wrapper = CCDeccelAmplitude:create(inner, 0.1)
  wrapper:setRate(2)
  eq(2, wrapper:getRate())
  eq('CCActionInterval', tolua.type(wrapper:reverse()))
  node:runAction(wrapper)
  untilIdle(node)
  near(0, inner:getAmplitudeRate(), 'deccel ends at 0')
  inner:release()
  eq(nil, CCAccelAmplitude:create(nil, 1))
end)

case('a sprite bent by waves, then turned by the orbit camera', function()
  CCSpriteFrameCache:sharedSpriteFrameCache():addSpriteFramesWithFile(plist)
  local sprite = CCSprite:create(png)
  sprite:setScale(T.width / 16)
  sprite:setPosition(T.width / 2, T.height / 2)
  onStage(sprite)
  T.step(1)
  local flat = frame()
  sprite:runAction(CCWaves3D:create(10, CCSizeMake(8, 8), 2, 30))
  T.step(3)
  ok(differing(flat, frame()) > 4, 'the waves move pixels')
  sprite:stopAllActions()
  sprite:runAction(CCStopGrid:create())
  T.step(2)
  eq(0, differing(flat, frame()), 'flat again')
  sprite:runAction(CCOrbitCamera:create(0.1, 1, 0, 0, 60, 0, 0))
  untilIdle(sprite)
  T.step(1)
  ok(differing(flat, frame()) > 4, 'the turned sprite draws another frame')
end)

case('the grid size and the centre are writable values: a read-only one is refused', function()
  local size, centre = CCSizeMake(4, 4), ccp(10, 10)
  local fixed, fixedPoint = T.const('CCSize'), T.const('CCPoint')
  -- class, the argument's position after the class, the arguments
  local rows = {
    { CCGridAction, 2, { 1, fixed } },
    { CCWaves3D, 2, { 1, fixed, 2, 5 } },
    { CCLens3D, 2, { 1, fixed, centre, 20 } },
    { CCLens3D, 3, { 1, size, fixedPoint, 20 } },
    { CCRipple3D, 2, { 1, fixed, centre, 20, 2, 5 } },
    { CCRipple3D, 3, { 1, size, fixedPoint, 20, 2, 5 } },
    { CCShaky3D, 2, { 1, fixed, 3, false } },
    { CCLiquid, 2, { 1, fixed, 2, 5 } },
    { CCWaves, 2, { 1, fixed, 2, 5, true, false } },
    { CCTwirl, 2, { 1, fixed, centre, 2, 5 } },
    { CCPageTurn3D, 2, { 1, fixed } },
  }
  each(rows, function(row)
    local class, at, args = row[1], row[2], row[3]
    local readOnly = tolua.type(args[at])
    raisesexactly(ferror('create', at + 1, readOnly, readOnly:sub(#'const ' + 1)), class.create, class, unpack(args))
  end)
end)

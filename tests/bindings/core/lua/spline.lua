-- Point array and spline action bindings: the array's operations, reverse against
-- reverseInline, indices checked, and splines run on a sprite.
dofile(debug.getinfo(1, 'S').source:match('^@(.*/)') .. 'lib/actions.lua')

local function points(...)
  local array = CCPointArray:create(5)
  for _, p in ipairs({...}) do array:addControlPoint(p) end
  return array
end

local function xs(array)
  local t = {}
  for i = 0, array:count() - 1 do t[#t + 1] = array:getControlPointAtIndex(i).x end
  return table.concat(t, ',')
end

case('the array: insert, clamp, reverse against reverseInline', function()
  eq(0, CCPointArray:create(5):count())
  local a = points(ccp(1, 0), ccp(2, 0), ccp(3, 0))
  eq(2, a:getControlPointAtIndex(1).x)
  eq(3, a:getControlPointAtIndex(7).x)
  a:insertControlPoint(ccp(4, 0), 0)
  eq('4,1,2,3', xs(a))
  local r = a:reverse()
  eq('3,2,1,4', xs(r))
  eq('4,1,2,3', xs(a))
  a:reverseInline()
  eq('3,2,1,4', xs(a))
  local f = points(ccp(0.125, 1.5), ccp(2.25, 3.75))
  f:reverseInline()
  eq(0.125, f:getControlPointAtIndex(1).x) eq(3.75, f:getControlPointAtIndex(0).y)
  eq(true, a:initWithCapacity(3))
  eq(0, a:count())
end)

case('indices outside the array raise', function()
  local a = points(ccp(1, 1), ccp(2, 2))
  local rows = {
    { 'replaceControlPoint', function() a:replaceControlPoint(ccp(0, 0), 2) end },
    { 'removeControlPointAtIndex', function() a:removeControlPointAtIndex(5) end },
    { 'insertControlPoint', function() a:insertControlPoint(ccp(0, 0), 3) end },
    { 'getControlPointAtIndex', function() CCPointArray:create(0):getControlPointAtIndex(0) end },
  }
  each(rows, function(row) raises(row[1], row[2]) end)
  eq(2, a:count())
  a:insertControlPoint(ccp(9, 9), 2)
  a:removeControlPointAtIndex(0)
  eq('2,9', xs(a))
  raises("error in function 'addControlPoint'", a.addControlPoint, a, nil)
  raises("error in function 'setControlPoints'", a.setControlPoints, a, a:getControlPoints())
end)

case('splines run on a sprite; the relative reverse comes back', function()
  local s = onStage(CCSprite:create())
  s:setPosition(5, 5)
  local path = points(ccp(0, 0), ccp(20, 0), ccp(20, 20))
  local by = CCCatmullRomBy:create(0.05, path)
  eq('CCCatmullRomBy', tolua.type(by))
  eq(path, by:getPoints())
  s:runAction(CCSequence:createWithTwoActions(by, by:reverse()))
  untilIdle(s)
  near(5, s:getPositionX()) near(5, s:getPositionY())
  s:runAction(CCCardinalSplineTo:create(0.05, points(ccp(1, 2), ccp(30, 40)), 1))
  untilIdle(s)
  near(30, s:getPositionX()) near(40, s:getPositionY())
  -- Without points a spline leaves the node where it is.
  local bare = CCCardinalSplineTo:create(0.05, points(ccp(7, 7)), 0)
  bare:setPoints(nil)
  eq(nil, bare:getPoints())
  s:runAction(bare)
  untilIdle(s)
  near(30, s:getPositionX())
  raises("error in function 'create'", CCCatmullRomTo.create, CCCatmullRomTo, 1)
end)

case('the control points vector dies with its array and is cast to no type name', function()
  local array = points(ccp(1, 1), ccp(2, 2))
  local vector = array:getControlPoints()
  eq('const std::vector<CCPoint*>', tolua.type(vector))
  raises("tolua.cast: 'std::vector<CCPoint*>' is no bound class", tolua.cast, vector, 'std::vector<CCPoint*>')
  eq('table', type(getmetatable(vector)))
  eq('string', type(tostring(vector)))
  array = nil
  for _ = 1, 3 do
    collectgarbage()
    T.step(1)
  end
  eq('table', type(getmetatable(vector)))
  raises("error in function 'setControlPoints'", CCPointArray.setControlPoints, points(), vector)
end)

case('a spline of fewer than two points ends at once wherever it runs', function()
  local short = CCCardinalSplineTo:create(5, points(ccp(7, 7)), 0)
  short:retain()
  near(0, short:getDuration(), 'a short spline takes no time')
  -- Inside a sequence, an ease and a spawn: what follows it runs at once.
  local s = onStage(CCSprite:create())
  local done = {}
  local holders = {
    sequence = function(a) return a end,
    ease = function(a) return CCEaseIn:create(a, 2) end,
    spawn = function(a) return CCSpawn:createWithTwoActions(a, CCDelayTime:create(0)) end,
  }
  for name, hold in pairs(holders) do
    local spline = CCCatmullRomTo:create(5, points(ccp(1, 1)))
    s:runAction(CCSequence:createWithTwoActions(hold(spline),
      CCCallFunc:create(function() done[name] = true end)))
  end
  T.step(3)
  ok(done.sequence and done.ease and done.spawn, 'the next action ran within three frames')
  -- Points given later give the duration back.
  short:setPoints(points(ccp(1, 1), ccp(2, 2)))
  near(5, short:getDuration())
  near(5, tolua.cast(short:copy(), 'CCCardinalSplineTo'):getDuration())
  short:setPoints(nil)
  near(0, short:getDuration())
  short:release()
  -- An array filled after the spline was made: run directly, it takes its duration.
  local s2 = onStage(CCSprite:create())
  local later = points()
  local filled = CCCardinalSplineTo:create(0.25, later, 0)
  later:addControlPoint(ccp(0, 0))
  later:addControlPoint(ccp(40, 0))
  s2:runAction(filled)
  T.step(3)
  eq(1, s2:numberOfRunningActions())
  untilIdle(s2)
  near(40, s2:getPositionX())
end)

case('a spline keeps the duration a script sets, in its copy and at its start', function()
  -- Each row: the points at creation, the duration set then, and the points given
  -- afterwards to the spline and to its copy made before (none: as created).
  local two = { ccp(0, 0), ccp(100, 100) }
  local rows = {
    { 'two points', { ccp(0, 0), ccp(100, 100) }, 0.25 },
    { 'one point, then two', { ccp(0, 0) }, 0.25, later = two },
    { 'one point, no time, then two', { ccp(0, 0) }, 0, later = two },
  }
  each(rows, function(row)
    local node = onStage(CCSprite:create())
    local s = CCCardinalSplineTo:create(5, points(unpack(row[2])), 0)
    s:setDuration(row[3])
    local copy = tolua.cast(s:copy(), 'CCCardinalSplineTo')
    if row.later then
      s:setPoints(points(unpack(row.later)))
      copy:setPoints(points(unpack(row.later)))
    end
    near(row[3], s:getDuration(), row[1] .. ': as set')
    near(row[3], copy:getDuration(), row[1] .. ': its copy')
    node:runAction(s)
    near(row[3], s:getDuration(), row[1] .. ': at its start')
  end)
  -- Set while too short to run, it still takes no time, and the set duration once it can.
  local node = onStage(CCSprite:create())
  local short = CCCatmullRomTo:create(5, points(ccp(1, 1)))
  short:retain()
  short:setDuration(2)
  node:runAction(short)
  near(0, short:getDuration(), 'no time while short')
  short:setPoints(points(ccp(1, 1), ccp(2, 2)))
  near(2, short:getDuration(), 'the duration set')
  short:release()
end)

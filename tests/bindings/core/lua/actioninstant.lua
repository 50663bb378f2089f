-- Instant and call-back action bindings: the factories' checks, reverse types, and
-- the handler ids the call-back actions own.
dofile(debug.getinfo(1, 'S').source:match('^@(.*/)') .. 'lib/actions.lua')

case('call-back factories refuse anything but one function, storing nothing', function()
  local before = handlerCount()
  local rows = {
    { CCCallFunc, pack(nil) }, { CCCallFunc, pack() }, { CCCallFunc, pack('f') },
    { CCCallFunc, pack(print, 1) }, { CCCallFuncN, pack(nil) }, { CCCallFuncN, pack({}) },
  }
  each(rows, function(row)
    raises("error in function 'create'", row[1].create, row[1], unpack(row[2], 1, row[2].n))
  end)
  eq(before, handlerCount())
end)

case('each call-back action owns its own id and gives it back when destroyed', function()
  T.step(1)
  local before = handlerCount()
  local f = function() end
  local a, b = CCCallFunc:create(f), CCCallFuncN:create(f)
  eq('CCCallFunc', tolua.type(a)) eq('CCCallFuncN', tolua.type(b))
  eq(before + 2, handlerCount())
  a, b = nil, nil
  T.step(1)  -- the frame's end releases the autoreleased actions
  eq(before, handlerCount())
end)

case('call-back actions call their functions when they run', function()
  local node = onStage(CCNode:create())
  local calls, seen = {}, nil
  node:runAction(CCSequence:createWithTwoActions(
    CCCallFunc:create(function(...) calls[#calls + 1] = select('#', ...) end),
    CCCallFuncN:create(function(n) seen = n end)))
  untilIdle(node)
  eq(1, #calls) eq(0, calls[1], 'no argument')
  ok(rawequal(node, seen), 'the node value the script holds')
end)

case('visibility, flips and placing', function()
  local sprite = onStage(CCSprite:create())
  local rows = {
    { function() return CCHide:create() end, function() eq(false, sprite:isVisible()) end },
    { function() return CCShow:create() end, function() eq(true, sprite:isVisible()) end },
    { function() return CCToggleVisibility:create() end, function() eq(false, sprite:isVisible()) end },
    { function() return CCFlipX:create(true) end, function() eq(true, sprite:isFlipX()) end },
    { function() return CCFlipX:create(nil) end, function() eq(false, sprite:isFlipX()) end },
    { function() return CCFlipY:create(true) end, function() eq(true, sprite:isFlipY()) end },
    { function() return CCPlace:create(ccp(3, 4)) end,
      function() eq(3, sprite:getPositionX()) eq(4, sprite:getPositionY()) end },
  }
  each(rows, function(row)
    sprite:runAction(row[1]())
    untilIdle(sprite)
    row[2]()
  end)
  raises("error in function 'create'", CCFlipX.create, CCFlipX)
  raises("error in function 'create'", CCPlace.create, CCPlace, nil)
  raisesexactly(ferror('create', 2, 'const CCPoint', 'CCPoint'), CCPlace.create, CCPlace, T.const('CCPoint'))
end)

case('reverse results are typed as finite-time actions', function()
  local rows = { CCShow:create(), CCHide:create(), CCFlipX:create(true), CCFlipY:create(false) }
  each(rows, function(action) eq('CCFiniteTimeAction', tolua.type(action:reverse())) end)
  local node = onStage(CCNode:create())
  node:runAction(CCShow:create():reverse())
  untilIdle(node)
  eq(false, node:isVisible(), 'a show reverses to a hide')
  eq(true, CCShow:create():isDone())
  eq('CCFiniteTimeAction', tolua.type(CCActionInstant.reverse(CCPlace:create(ccp(1, 1)))))
end)

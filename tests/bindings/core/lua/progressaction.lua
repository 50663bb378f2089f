-- Progress action bindings: the create forms with their checks, the objects pushed
-- by id, the reverse of each kind, and a run on a node that is no progress timer.
local here = debug.getinfo(1, 'S').source:match('^@(.*/)')
dofile(here .. 'lib/actions.lua')
dofile(here .. 'lib/hostile.lua')

case('create forms and their checks', function()
  local to, fromTo = CCProgressTo:create(0.5, 80), CCProgressFromTo:create(1.5, 10, 90)
  eq('CCProgressTo', tolua.type(to))
  eq('CCProgressFromTo', tolua.type(fromTo))
  near(0.5, to:getDuration())
  near(1.5, fromTo:getDuration())
  local refused = {
    { 'create', CCProgressTo.create, CCProgressTo, 1 },
    { 'create', CCProgressTo.create, CCProgressTo, '1', {} },
    { 'create', CCProgressFromTo.create, CCProgressFromTo, 1, 2 },
    { 'create', CCProgressFromTo.create, CCProgressFromTo, 1, nil, 3 },
  }
  each(refused, function(row) raises("error in function '" .. row[1] .. "'", unpack(row, 2)) end)
end)

case('pushed by id: one value per action', function()
  local node = onStage(CCNode:create())
  local action = CCProgressFromTo:create(10, 0, 100)
  action:setTag(31)
  node:runAction(action)
  ok(rawequal(action, node:getActionByTag(31)), 'the running action is the value created')
  node:stopAllActions()
end)

case('reverse of each kind', function()
  eq(nil, CCProgressTo:create(1, 50):reverse())
  local back = CCProgressFromTo:create(2, 10, 90):reverse()
  ok(back ~= nil, 'the reverse of a from-to action')
  near(2, back:getDuration())
end)

case('a node that is no progress timer is left alone', function()
  local node = onStage(CCNodeRGBA:create())
  node:setPosition(3, 4)
  node:runAction(CCSequence:createWithTwoActions(CCProgressTo:create(0.05, 70), CCProgressFromTo:create(0.05, 0, 9)))
  untilIdle(node)
  eq(3, node:getPositionX())
  eq(255, node:getOpacity())
end)

case('only Lua errors come out of hostile calls', function()
  runScene(CCScene:create())
  local calls, failures = hostileCalls({
    -- A longer run by hand: RZ_FUZZ_ROUNDS rounds from RZ_FUZZ_SEED.
    rounds = tonumber(os.getenv('RZ_FUZZ_ROUNDS')), seed = tonumber(os.getenv('RZ_FUZZ_SEED')),
    classes = { 'CCProgressTo', 'CCProgressFromTo' }, hold = true,
    makers = {
      function() return CCProgressTo:create(0.05, 50) end, function() return CCProgressFromTo:create(0, 100, -20) end,
      function() return CCNode:create() end,
    },
    afterRound = function(pool)
      local scene = CCDirector:sharedDirector():getRunningScene()
      for _, v in ipairs(pool) do
        if pcall(CCAction.getTag, v) then pcall(scene.runAction, scene, v) end
      end
      T.step(3)
      scene:stopAllActions()
    end,
  })
  ok(calls - failures > 0 and failures > 0, calls .. ' calls, ' .. failures .. ' Lua errors')
end)

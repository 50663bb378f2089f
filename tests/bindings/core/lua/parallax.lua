-- Parallax node bindings: a child placed from ratio and offset when added and as the
-- node moves, the tag form that adds nothing, the argument checks of the overload
-- chain, removal with and without cleanup, and a hostile pass.
local here = debug.getinfo(1, 'S').source:match('^@(.*/)')
dofile(here .. 'lib/actions.lua')
dofile(here .. 'lib/hostile.lua')

case('addChild places the child from ratio and offset', function()
  local node = CCParallaxNode:create()
  eq('CCParallaxNode', tolua.type(node))
  node:setPosition(100, 0)
  local child = CCNode:create()
  node:addChild(child, 1, ccp(0.5, 0), ccp(0, 0))
  eq(50, child:getPositionX())
  eq(0, child:getPositionY())
  ok(rawequal(node, child:getParent()), 'added')
  eq(1, child:getZOrder())

  local tagged = CCNode:create()
  node:addChild(tagged, 1, 7)
  eq(nil, tagged:getParent(), 'the tag form adds nothing')
  eq(1, node:getChildrenCount())

  -- A child of another node keeps its place and its parent.
  local other = CCNode:create()
  local owned = CCNode:create()
  other:addChild(owned)
  node:addChild(owned, 0, ccp(1, 1), ccp(9, 9))
  ok(rawequal(other, owned:getParent()), 'not taken from its parent')
  eq(0, owned:getPositionX())
end)

case('the overload chain reports the ratio form', function()
  local node, child = CCParallaxNode:create(), CCNode:create()
  local refused = {
    { child },
    { child, 1 },
    { child, 1, nil, ccp(0, 0) },
    { child, 1, ccp(1, 1), nil },
    { child, 1, ccp(1, 1), ccp(0, 0), 5 },
    { child, 'z', ccp(1, 1), ccp(0, 0) },
  }
  each(refused, function(args) raises("error in function 'addChild'", node.addChild, node, unpack(args, 1, 5)) end)
  eq(nil, child:getParent())
end)

case('children follow the node as it moves', function()
  local node = CCParallaxNode:create()
  local near, far = CCNode:create(), CCNode:create()
  node:addChild(near, 2, ccp(1, 1), ccp(0, 10))
  node:addChild(far, 1, ccp(0.25, 0.5), ccp(5, 0))
  onStage(node)
  node:setPosition(40, 20)
  T.step(1)
  -- On screen: near moves with the node, far by a quarter and a half of it.
  eq(0, near:getPositionX())
  eq(10, near:getPositionY())
  eq(5 + 40 * 0.25 - 40, far:getPositionX())
  eq(20 * 0.5 - 20, far:getPositionY())
end)

case('removeChild needs its cleanup flag', function()
  local node = CCParallaxNode:create()
  local child = CCNode:create()
  node:addChild(child, 0, ccp(1, 1), ccp(0, 0))
  onStage(node)
  child:runAction(CCMoveBy:create(10, ccp(5, 5)))
  raises("error in function 'removeChild'", node.removeChild, node, child)
  node:removeChild(child, nil)
  eq(nil, child:getParent())
  eq(1, child:numberOfRunningActions(), 'removed without cleanup')
  child:stopAllActions()
  node:addChild(child, 0, ccp(1, 1), ccp(0, 0))
  node:addChild(CCNode:create(), 0, ccp(0, 0), ccp(0, 0))
  node:removeAllChildrenWithCleanup(true)
  eq(0, node:getChildrenCount())
  node:setPosition(7, 7)
  T.step(1) -- no record is left to place
end)

case('only Lua errors come out of hostile calls', function()
  runScene(CCScene:create())
  local calls, failures = hostileCalls({
    -- A longer run by hand: RZ_FUZZ_ROUNDS rounds from RZ_FUZZ_SEED.
    rounds = tonumber(os.getenv('RZ_FUZZ_ROUNDS')), seed = tonumber(os.getenv('RZ_FUZZ_SEED')),
    classes = { 'CCParallaxNode' }, hold = true,
    makers = {
      function() return CCParallaxNode:create() end, function() return CCParallaxNode:create() end,
      function() return CCNode:create() end, function() return CCSprite:create() end,
      function() return ccp(0.5, 2) end, function() return ccp(-3, 0 / 0) end,
    },
    afterRound = function(pool)
      local scene = CCDirector:sharedDirector():getRunningScene()
      for i, v in ipairs(pool) do
        if tolua.type(v) == 'CCParallaxNode' then
          pcall(scene.addChild, scene, v)
          pcall(v.setPosition, v, i, -i)
        end
      end
      T.step(2)
      scene:removeAllChildrenWithCleanup(true)
    end,
  })
  ok(calls - failures > 10 and failures > 0, calls .. ' calls, ' .. failures .. ' Lua errors')
end)

-- Component and clipping node bindings: a new component's name, flag and owner, an
-- owner given back only while it lives, setName(nil); the clipping node's create and
-- init overloads and their defaults, its accessors, a stencil leading back to the
-- node, delete refused while the engine holds the object; and hostile passes.
local here = debug.getinfo(1, 'S').source:match('^@(.*/)')
dofile(here .. 'lib/actions.lua')
dofile(here .. 'lib/hostile.lua')

case('a new component', function()
  local c = CCComponent:create()
  eq('CCComponent', tolua.type(c))
  eq('', c:getName())
  eq(true, c:isEnabled())
  eq(nil, c:getOwner())
  eq(true, c:init())
  eq(true, c:serialize(nil))
  eq(true, c:serialize(CCNode:create()))
  c:update(0.5)
  raises("error in function 'update'", c.update, c)
  c:setEnabled(false)
  eq(false, c:isEnabled())
  c:setName('mover')
  eq('mover', c:getName())
  c:setName(nil)
  eq('', c:getName(), 'nil names it empty')
  raises("error in function 'setName'", c.setName, c, {})
end)

case('the owner: the same node, not retained, nil once destroyed', function()
  local c = CCComponent:create()
  c:retain()
  local node = CCNode:create()
  node:retain()
  local n = node:retainCount()
  c:setOwner(node)
  eq(n, node:retainCount())
  ok(rawequal(node, c:getOwner()), 'the same node object')
  eq('CCNode', tolua.type(c:getOwner()))
  c:setOwner(nil)
  eq(nil, c:getOwner())

  c:setOwner(node)
  node:release()
  T.step(1) -- the node is destroyed; the component still points at it
  eq(nil, c:getOwner())
  local other = CCLayer:create()
  c:setOwner(other)
  ok(rawequal(other, c:getOwner()), 'a new owner')
  c:release()
end)

case('clipping node create and init overloads', function()
  local rows = {
    { 'no argument', function() return CCClippingNode:create() end },
    { 'nil', function() return CCClippingNode:create(nil) end },
  }
  each(rows, function(row)
    local clip = row[2]()
    eq('CCClippingNode', tolua.type(clip), row[1])
    eq(nil, clip:getStencil(), row[1])
    eq(1, clip:getAlphaThreshold(), row[1])
    eq(false, clip:isInverted(), row[1])
  end)
  local stencil = CCNode:create()
  local clip = CCClippingNode:create(stencil)
  ok(rawequal(stencil, clip:getStencil()), 'the stencil')
  eq('CCNode', tolua.type(clip:getStencil()))
  raises("error in function 'create'", CCClippingNode.create, CCClippingNode, ccp(1, 1))
  raises("error in function 'create'", CCClippingNode.create, CCClippingNode, stencil, stencil)

  clip:setAlphaThreshold(0.05)
  clip:setInverted(true)
  eq(true, clip:init())
  eq(nil, clip:getStencil())
  eq(1, clip:getAlphaThreshold())
  eq(false, clip:isInverted())
  local n = stencil:retainCount()
  eq(true, clip:init(stencil))
  eq(n + 1, stencil:retainCount(), 'retained by the node')
  eq(true, clip:init(nil))
  eq(n, stencil:retainCount(), 'released when replaced')
  raises("error in function 'init'", clip.init, clip, 5)
end)

case('clipping node accessors', function()
  local clip = CCClippingNode:create()
  clip:setAlphaThreshold(0.05)
  local f = clip:getAlphaThreshold()
  ok(f ~= 0.05 and math.abs(f - 0.05) < 1e-7, 'rounded to a 32-bit float: ' .. f)
  clip:setInverted(true)
  eq(true, clip:isInverted())
  local stencil = CCSprite:create()
  clip:setStencil(stencil)
  ok(rawequal(stencil, clip:getStencil()), 'set')
  clip:setStencil(nil)
  eq(nil, clip:getStencil())
  raises("error in function 'setAlphaThreshold'", clip.setAlphaThreshold, clip, 'x')
end)

case('enter and exit reach the stencil, once even when it leads back', function()
  local entered = {}
  local function watched(name)
    local node = CCNode:create()
    node:registerScriptHandler(function(event) entered[#entered + 1] = name .. ' ' .. event end)
    return node
  end
  local stencil = watched('stencil')
  stencil:retain()
  local clip = CCClippingNode:create(stencil)
  onStage(clip)
  ok(stencil:isRunning(), 'the stencil runs with the node')
  clip:removeFromParentAndCleanup(true)
  eq(false, stencil:isRunning())
  eq('stencil onEnter, stencil onEterTransitionFinish, stencil onExitTransitionStart, stencil onExit',
     table.concat(entered, ', '))
  stencil:release()

  -- A stencil that is the node itself or its parent.
  local parent = CCNode:create()
  parent:retain()
  local looped = CCClippingNode:create()
  parent:addChild(looped)
  for _, s in ipairs({ looped, parent }) do
    looped:setStencil(s)
    onStage(parent)
    eq(true, looped:isRunning())
    parent:removeFromParentAndCleanup(false)
    eq(false, looped:isRunning())
  end
  looped:setStencil(nil)
  parent:release()
  -- No stencil: nothing is passed on.
  local bare = CCClippingNode:create()
  bare:onEnter()
  bare:onEnterTransitionDidFinish()
  bare:onExitTransitionDidStart()
  bare:onExit()
end)

case('delete only what the engine no longer holds', function()
  local c = CCComponent:create()
  c:retain()
  raises('delete: the engine still holds this CCComponent (2 references)', c.delete, c)
  T.step(1) -- out of the autorelease pool: the script's reference is the only one
  c:delete()
  raises(selferror('getName'), c.getName, c)
  local clip = CCClippingNode:create()
  local parent = CCNode:create()
  parent:addChild(clip)
  raises('delete: the engine still holds this CCClippingNode', clip.delete, clip)
end)

case('only Lua errors come out of hostile calls', function()
  runScene(CCScene:create())
  local calls, failures = hostileCalls({
    -- A longer run by hand: RZ_FUZZ_ROUNDS rounds from RZ_FUZZ_SEED.
    rounds = tonumber(os.getenv('RZ_FUZZ_ROUNDS')), seed = tonumber(os.getenv('RZ_FUZZ_SEED')),
    classes = { 'CCComponent', 'CCClippingNode' }, hold = true, skipped = { delete = true },
    makers = {
      function() return CCComponent:create() end, function() return CCClippingNode:create() end,
      function() return CCClippingNode:create(CCSprite:create()) end, function() return CCNode:create() end,
      function() return CCLayerColor:create(ccc4(255, 0, 0, 255), 20, 20) end,
    },
    afterRound = function(pool)
      local scene = CCDirector:sharedDirector():getRunningScene()
      for _, v in ipairs(pool) do
        if tolua.type(v) == 'CCClippingNode' then pcall(scene.addChild, scene, v) end
      end
      T.step(2)
      scene:removeAllChildrenWithCleanup(true)
      -- the stencils a random call set may lead back to their node
      for _, v in ipairs(pool) do
        if tolua.type(v) == 'CCClippingNode' then pcall(v.setStencil, v, nil) end
      end
    end,
  })
  ok(calls - failures > 100 and failures > 0, calls .. ' calls, ' .. failures .. ' Lua errors')
end)

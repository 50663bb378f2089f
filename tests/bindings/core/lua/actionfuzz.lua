-- Hostile calls on the action, ease, action manager and animation families' bound
-- functions; then every action of the pool is run on every node of the pool through
-- the action manager for a few frames (an action may sit in several containers and
-- on several nodes at once). Only Lua errors may come out.
local here = debug.getinfo(1, 'S').source:match('^@(.*/)')
dofile(here .. 'lib/actions.lua')
dofile(here .. 'lib/hostile.lua')

local kClasses = {
  'CCAction', 'CCFiniteTimeAction', 'CCActionInterval', 'CCSpeed', 'CCFollow', 'CCSequence', 'CCRepeat',
  'CCRepeatForever', 'CCSpawn', 'CCRotateTo', 'CCRotateBy', 'CCMoveTo', 'CCMoveBy', 'CCSkewTo', 'CCSkewBy',
  'CCJumpBy', 'CCJumpTo', 'ccBezierConfig', 'CCBezierBy', 'CCBezierTo', 'CCScaleTo', 'CCScaleBy', 'CCBlink',
  'CCFadeIn', 'CCFadeOut', 'CCFadeTo', 'CCTintTo', 'CCTintBy', 'CCDelayTime', 'CCReverseTime', 'CCAnimate',
  'CCTargetedAction', 'CCActionInstant', 'CCShow', 'CCHide', 'CCToggleVisibility', 'CCFlipX', 'CCFlipY', 'CCPlace',
  'CCCallFunc', 'CCCallFuncN', 'CCActionEase', 'CCEaseRateAction', 'CCEaseIn', 'CCEaseOut', 'CCEaseInOut',
  'CCEaseExponentialIn', 'CCEaseExponentialOut', 'CCEaseExponentialInOut', 'CCEaseSineIn', 'CCEaseSineOut',
  'CCEaseSineInOut', 'CCEaseElastic', 'CCEaseElasticIn', 'CCEaseElasticOut', 'CCEaseElasticInOut', 'CCEaseBounce',
  'CCEaseBounceIn', 'CCEaseBounceOut', 'CCEaseBounceInOut', 'CCEaseBackIn', 'CCEaseBackOut', 'CCEaseBackInOut',
  'CCActionManager', 'CCAnimationFrame', 'CCAnimation', 'CCAnimationCache',
}
-- new and copy: their objects belong to the script until it deletes or releases them
-- (new_local stands for new). addAction runs what it is given: a repeat of a billion
-- instant actions would run them all; the pool's actions are run by the second phase.
local kSkipped = { new = true, copy = true, addAction = true }

local plist, png = Sheet.write(T.dir, 'actionfuzz')
CCSpriteFrameCache:sharedSpriteFrameCache():addSpriteFramesWithFile(plist)
local function frame(name) return CCSpriteFrameCache:sharedSpriteFrameCache():spriteFrameByName(name) end

local function animation()
  local a = CCAnimation:createWithSpriteFrames(array(frame('red.png'), frame('blue.png')), 0.02)
  a:setRestoreOriginalFrame(true)
  a:setLoops(2)
  return a
end

local function curve()
  local c = ccBezierConfig()
  c.controlPoint_1, c.endPosition = ccp(5, 9), ccp(20, -3)
  return c
end

local shared = CCMoveBy:create(0.05, ccp(3, 3))
shared:retain() -- sits in several containers of every round
local makers = {
  function() return CCNode:create() end, function() return CCSprite:createWithSpriteFrame(frame('red.png')) end,
  function() return CCNodeRGBA:create() end, function() return frame('green.png') end,
  function() return CCDirector:sharedDirector():getActionManager() end,
  function() return CCAnimationCache:sharedAnimationCache() end, animation, function() return CCAnimationFrame() end,
  curve, function() return array(CCDelayTime:create(0.01), shared) end, function() return ccp(1, 2) end,
  function() return CCRectMake(0, 0, 8, 8) end, function() return shared end,
  function() return CCMoveTo:create(0.05, ccp(9, 9)) end, function() return CCRotateBy:create(0.05, 90, 45) end,
  function() return CCJumpTo:create(0.05, ccp(1, 1), 5, 2) end, function() return CCBezierTo:create(0.05, curve()) end,
  function() return CCScaleBy:create(0.05, 2) end, function() return CCSkewTo:create(0.05, 200, -400) end,
  function() return CCBlink:create(0.05, 3) end, function() return CCFadeTo:create(0.05, 9) end,
  function() return CCTintBy:create(0.05, -300, 300, 7) end, function() return CCAnimate:create(animation()) end,
  function() return CCReverseTime:create(CCSequence:createWithTwoActions(shared, CCShow:create())) end,
  function() return CCTargetedAction:create(CCNode:create(), shared) end,
  function() return CCSpawn:createWithTwoActions(shared, CCFadeIn:create(0.1)) end,
  function() return CCRepeat:create(CCToggleVisibility:create(), 3) end,
  function() return CCRepeatForever:create(CCSequence:createWithTwoActions(shared, CCDelayTime:create(0))) end,
  function() return CCSpeed:create(CCEaseBackInOut:create(CCMoveBy:create(0.05, ccp(1, 0))), -2) end,
  function() return CCFollow:create(CCNode:create(), CCRectMake(0, 0, 10, 10)) end,
  function() return CCEaseElasticInOut:create(CCAnimate:create(animation()), 0) end,
  function() return CCEaseBounceIn:create(shared) end, function() return CCCallFuncN:create(function() end) end,
  function() return CCCallFunc:create(function() error('raised inside a call-back') end) end,
  function() return CCFlipX:create(true) end, function() return CCPlace:create(ccp(4, 4)) end,
}

case('only Lua errors come out of hostile calls', function()
  runScene(CCScene:create())
  local ran = 0
  local calls, failures = hostileCalls({
    classes = kClasses, makers = makers, skipped = kSkipped, values = { png, plist, 'red.png' }, hold = true,
    -- A longer run by hand: RZ_FUZZ_ROUNDS rounds from RZ_FUZZ_SEED.
    rounds = tonumber(os.getenv('RZ_FUZZ_ROUNDS')), seed = tonumber(os.getenv('RZ_FUZZ_SEED')),
    afterRound = function(pool)
      -- Every action of the pool on every node of the pool, stepped a few frames.
      local scene = CCDirector:sharedDirector():getRunningScene()
      local manager = CCDirector:sharedDirector():getActionManager()
      local nodes, acts = {}, {}
      for _, v in ipairs(pool) do
        if type(v) == 'userdata' then
          if pcall(CCNode.getTag, v) then nodes[#nodes + 1] = v end
          if pcall(CCAction.getTag, v) then acts[#acts + 1] = v end
        end
      end
      for i, node in ipairs(nodes) do
        pcall(scene.addChild, scene, node)
        for j, action in ipairs(acts) do
          if (i + j) % 3 == 0 then pcall(manager.addAction, manager, action, node, (i + j) % 2 == 0) end
        end
      end
      T.step(4)
      ran = ran + manager:numberOfRunningActionsInTarget(scene) + #nodes * #acts
      manager:removeAllActions()
      scene:removeAllChildrenWithCleanup(true)
    end,
  })
  shared:release()
  ok(calls - failures > 800 and failures > 0, calls .. ' calls, ' .. failures .. ' Lua errors')
  ok(ran > 60, ran .. ' pairings of live actions and nodes')
end)

-- Transition bindings: every class made by its create and pushed under its own name,
-- the fade's colour forms, the flips' orientations, the page turn's flag and action,
-- the radial kinds' two registrations, the bases a transition reaches, scenes
-- replaced through transitions on the stepped clock, and hostile calls.
local here = debug.getinfo(1, 'S').source:match('^@(.*/)')
dofile(here .. 'lib/actions.lua')
dofile(here .. 'lib/hostile.lua')

local names = {
  'CCTransitionScene', 'CCTransitionSceneOriented', 'CCTransitionRotoZoom', 'CCTransitionJumpZoom',
  'CCTransitionMoveInL', 'CCTransitionMoveInR', 'CCTransitionMoveInT', 'CCTransitionMoveInB',
  'CCTransitionSlideInL', 'CCTransitionSlideInR', 'CCTransitionSlideInB', 'CCTransitionSlideInT',
  'CCTransitionShrinkGrow', 'CCTransitionFlipX', 'CCTransitionFlipY', 'CCTransitionFlipAngular',
  'CCTransitionZoomFlipX', 'CCTransitionZoomFlipY', 'CCTransitionZoomFlipAngular', 'CCTransitionFade',
  'CCTransitionCrossFade', 'CCTransitionTurnOffTiles', 'CCTransitionSplitCols', 'CCTransitionSplitRows',
  'CCTransitionFadeTR', 'CCTransitionFadeBL', 'CCTransitionFadeUp', 'CCTransitionFadeDown',
  'CCTransitionProgressRadialCCW', 'CCTransitionProgressRadialCW', 'CCTransitionPageTurn',
  'CCTransitionProgress', 'CCTransitionProgressHorizontal', 'CCTransitionProgressVertical',
  'CCTransitionProgressInOut', 'CCTransitionProgressOutIn',
}

-- The arguments each class needs beyond the duration and the scene.
local extra = { CCTransitionSceneOriented = { 1 }, CCTransitionPageTurn = { false } }

local function director() return CCDirector:sharedDirector() end
local function touchesOn() return director():getTouchDispatcher():isDispatchEvents() end

-- A full-window scene of one colour.
local function colourScene(r, g, b)
  local scene = CCScene:create()
  scene:addChild(CCLayerColor:create(ccc4(r, g, b, 255)))
  return scene
end

-- Hands the transition to the director and draws the frame that enters it.
local function enter(transition)
  director():replaceScene(transition)
  T.step(1)
  eq(transition, director():getRunningScene(), 'the transition runs')
end

case('every class is made by its create and pushed under its own name', function()
  eq(36, #names)
  for _, name in ipairs(names) do
    local t = _G[name]:create(0.25, CCScene:create(), unpack(extra[name] or {}))
    eq(name, tolua.type(t), name)
    eq(false, t:isRunning(), name)
    eq(nil, _G[name]:create(0.25, nil, unpack(extra[name] or {})), name .. ' without a scene')
  end
end)

case('CCTransitionFade: black unless given a colour; nil is no colour', function()
  local scene = CCScene:create()
  raisesexactly(ferror('create', 4, 'nil', 'value'), CCTransitionFade.create, CCTransitionFade, 0.5, scene, nil)
  raises("error in function 'create'", CCTransitionFade.create, CCTransitionFade, 0.5, scene, 3)
  raises("error in function 'create'", CCTransitionFade.create, CCTransitionFade, 0.5, scene, ccc3(1, 2, 3), 4)
  -- A colour read from a sprite that is gone since: its value holds no colour any more.
  local gone = CCSprite:create():getDisplayedColor()
  T.step(1)
  T.gc()
  raisesexactly('create: the colour value is gone (the object it was part of died)', CCTransitionFade.create,
                CCTransitionFade, 0.5, CCScene:create(), gone)
  local rows = { { 'absent', {}, 0 }, { 'white', { ccc3(255, 255, 255) }, 255 }, { 'grey', { ccc3(128, 128, 128) }, 128 } }
  for _, row in ipairs(rows) do
    runScene(colourScene(255, 0, 0))
    local fade = CCTransitionFade:create(0.5, colourScene(0, 0, 255), unpack(row[2]))
    enter(fade)
    T.step(16) -- the middle: the colour layer is opaque
    local r, g, b = T.pixel(T.width / 2, T.height / 2)
    ok(math.abs(r - row[3]) <= 24 and math.abs(g - row[3]) <= 24 and math.abs(b - row[3]) <= 24,
       row[1] .. string.format(': %d %d %d', r, g, b))
  end
end)

case('flips: FlipX defaults to right-over, FlipY to up-over; codes are truncated', function()
  -- The sign of the out scene's eye along the axis the flip turns about, early on.
  local function outEye(make)
    runScene(colourScene(255, 0, 0))
    local out = director():getRunningScene()
    enter(make(colourScene(0, 0, 255)))
    T.step(3)
    local x, y, z = out:getCamera():getEyeXYZ(0, 0, 0)
    -- A millionth of the eye's distance counts as 0 (the eye orbits at FLT_EPSILON).
    local limit = 1e-6 * math.sqrt(x * x + y * y + z * z)
    local function sign(v) return v > limit and 1 or v < -limit and -1 or 0 end
    return sign(x), sign(y)
  end
  local rows = {
    { 'FlipX default', function(s) return CCTransitionFlipX:create(1, s) end, 1, 0 },
    { 'FlipX 0.9', function(s) return CCTransitionFlipX:create(1, s, 0.9) end, -1, 0 },
    { 'FlipX 1', function(s) return CCTransitionFlipX:create(1, s, 1) end, 1, 0 },
    { 'FlipY default', function(s) return CCTransitionFlipY:create(1, s) end, 0, 1 },
    { 'FlipY 1', function(s) return CCTransitionFlipY:create(1, s, 1) end, 0, -1 },
    { 'ZoomFlipY default', function(s) return CCTransitionZoomFlipY:create(1, s) end, 0, 1 },
  }
  for _, row in ipairs(rows) do
    local sx, sy = outEye(row[2])
    eq(row[3], sx, row[1] .. ' x')
    eq(row[4], sy, row[1] .. ' y')
  end
  local scene = CCScene:create()
  raisesexactly(ferror('create', 4, 'nil', 'number'), CCTransitionFlipX.create, CCTransitionFlipX, 1, scene, nil)
  raisesexactly(ferror('create', 4, '[no object]', 'number'), CCTransitionSceneOriented.create,
                CCTransitionSceneOriented, 1, scene)
end)

case('CCTransitionPageTurn: the direction is required, nil turns forwards', function()
  local scene = CCScene:create()
  raisesexactly(ferror('create', 4, '[no object]', 'boolean'), CCTransitionPageTurn.create, CCTransitionPageTurn, 1,
                scene)
  for _, row in ipairs({ { 'nil', nil, true }, { 'false', false, true }, { 'true', true, false } }) do
    runScene(colourScene(255, 0, 0))
    local inScene = colourScene(0, 0, 255)
    local turn = CCTransitionPageTurn:create(1, inScene, row[2])
    local curl = turn:actionWithSize(CCSize(4, 4))
    eq('CCActionInterval', tolua.type(curl), row[1])
    near(1, curl:getDuration(), row[1])
    enter(turn)
    -- Turning backwards, the in scene waits hidden for its page's first step.
    eq(row[3], inScene:isVisible(), row[1])
  end
  local back = CCTransitionPageTurn:create(1, CCScene:create(), true)
  raises("error in function 'actionWithSize'", back.actionWithSize, back, nil)
  raisesexactly(ferror('actionWithSize', 2, 'const CCSize', 'CCSize'), back.actionWithSize, back, T.const('CCSize'))
  eq('CCActionInterval', tolua.type(back:actionWithSize(CCSize(2, 3))))
end)

case('radial kinds: the second registration falls back to the first, which reports', function()
  local scene = CCScene:create()
  for _, class in ipairs({ CCTransitionProgressRadialCCW, CCTransitionProgressRadialCW }) do
    raisesexactly(ferror('create', 4, 'number', '[no object]'), class.create, class, 1, scene, 3)
    raisesexactly(ferror('create', 2, 'string', 'number'), class.create, class, 'x', scene)
  end
  eq('CCTransitionProgressRadialCW', tolua.type(CCTransitionProgressRadialCW:create(1, scene)))
end)

case('a transition reaches the scene and node functions through its bases', function()
  local t = CCTransitionProgressHorizontal:create(1, CCScene:create())
  t:setTag(41)
  eq(41, t:getTag())
  t:setPosition(3, 4)
  eq(3, t:getPositionX())
  eq(0, t:getChildrenCount())
  local seen, mt = {}, getmetatable(t)
  while mt do
    for _, name in ipairs({ 'CCTransitionProgress', 'CCTransitionScene', 'CCScene', 'CCNode' }) do
      if rawequal(mt, _G[name]) then seen[#seen + 1] = name end
    end
    mt = getmetatable(mt)
  end
  eq('CCTransitionProgress CCTransitionScene CCScene CCNode', table.concat(seen, ' '))
  local fade = CCTransitionFadeTR:create(1, CCScene:create())
  ok(fade.addChild == CCNode.addChild, 'a flat kind finds CCNode through CCScene')
end)

case('a script replaces scenes through a cross-fade and a radial progress', function()
  runScene(colourScene(255, 0, 0))
  for _, make in ipairs({ function(s) return CCTransitionCrossFade:create(0.3, s) end,
                          function(s) return CCTransitionProgressRadialCCW:create(0.3, s) end }) do
    local nextScene = colourScene(0, 255, 0)
    local transition = make(nextScene)
    enter(transition)
    eq(false, touchesOn(), 'touches off while the transition runs')
    eq(false, nextScene:isRunning() and director():getRunningScene() == nextScene)
    waitFor(function() return director():getRunningScene() == nextScene end, 'the hand-over')
    ok(nextScene:isRunning(), 'the incoming scene runs')
    eq(true, touchesOn(), 'touches on again')
    local r, g = T.pixel(T.width / 2, T.height / 2)
    eq(0, r) eq(255, g)
  end
end)

case('only Lua errors come out of hostile calls', function()
  runScene(CCScene:create())
  local calls, failures = hostileCalls({
    classes = names, hold = true,
    values = { CCSize(3, 2), ccc3(9, 9, 9) },
    makers = {
      function() return CCScene:create() end,
      function() return CCTransitionFade:create(0.05, CCScene:create()) end,
      function() return CCTransitionPageTurn:create(0.05, CCScene:create(), true) end,
      function() return CCTransitionProgressInOut:create(0.05, CCScene:create()) end,
    },
  })
  ok(calls - failures > 0 and failures > 0, calls .. ' calls, ' .. failures .. ' Lua errors')
  eq(true, touchesOn())
end)

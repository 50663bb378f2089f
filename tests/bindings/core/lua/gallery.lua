-- The sample's gallery driven from its own scripts: the index's menu opens a family's
-- scene by touch, the corner of a scene goes back, and the back and menu keys step through the
-- scenes, each move after the first through a transition. At the gallery's design size:
-- the nodes scene's parallax rows stay in the frame, the audio tiles and the particle
-- presets are named.
dofile(debug.getinfo(1, 'S').source:match('^@(.*/)') .. 'lib/classes.lua')
package.path = T.sample .. 'script/?.lua;' .. package.path
CCFileUtils:sharedFileUtils():addSearchPath(T.sample)

-- A tap at a point in GL coordinates (points are pixels on the test's view).
local function tapAt(x, y)
  T.tap(x, T.height - y)
  T.step(1)
end

-- The move just asked for runs through a transition; steps until it has handed over.
local function settle(gallery)
  local running = CCDirector:sharedDirector():getRunningScene()
  ok(string.find(tolua.type(running), '^CCTransition') ~= nil, 'a transition runs: ' .. tolua.type(running))
  ok(gallery.busy(), 'the gallery waits for the transition')
  waitFor(function() return not gallery.busy() end, 'the transition to hand over')
  eq(true, CCDirector:sharedDirector():getTouchDispatcher():isDispatchEvents(), 'touches on again')
end

case('touches and keys move between the index and the scenes', function()
  local gallery = require('gallery/index')
  local order = { 'index' }
  for _, name in ipairs(gallery.names) do order[#order + 1] = name end
  gallery.start(2)
  T.step(1)
  eq('index', gallery.current)
  eq(false, gallery.busy(), 'the first scene runs at once')
  local running = CCDirector:sharedDirector():getRunningScene()
  -- The first label of the index's menu.
  local first = gallery.items[1].item
  local centre = first:convertToWorldSpace(ccp(first:getContentSize().width / 2, first:getContentSize().height / 2))
  tapAt(centre.x, centre.y)
  eq(order[2], gallery.current)
  settle(gallery)
  ok(not rawequal(running, CCDirector:sharedDirector():getRunningScene()), 'another scene runs')
  tapAt(10, T.height - 10) -- the corner goes back
  eq('index', gallery.current)
  -- A move asked for while the transition runs is let go.
  eq(true, T.key(2))
  T.step(1)
  eq('index', gallery.current)
  settle(gallery)
  -- Menu steps forward through every scene and round to the index; back steps back.
  for i = 2, #order + 1 do
    eq(true, T.key(2))
    T.step(1)
    eq(order[(i - 1) % #order + 1], gallery.current)
    settle(gallery)
  end
  T.key(1) T.step(1)
  eq(order[#order], gallery.current)
  settle(gallery)
  gallery.show('nowhere')
  T.step(1)
  eq('index', gallery.current)
  settle(gallery)
end)

-- The scenes laid out at the gallery's 640 x 960 design (the view stretched to it):
-- f(scene, design) runs with the family's scene running, the design size restored after.
local function atDesignSize(name, f)
  local view = CCEGLView:sharedOpenGLView()
  view:setDesignResolutionSize(640, 960, kResolutionExactFit)
  local gallery = require('gallery/index')
  local scene = require('gallery/' .. name).create(gallery)
  runScene(scene)
  local done, err = pcall(f, scene, { width = 640, height = 960, toView = T.width / 640 })
  runScene(CCScene:create())
  view:setDesignResolutionSize(T.width, T.height, kResolutionExactFit)
  if not done then error(err, 0) end
end

-- The scene's children of a bound type, in order.
local function childrenOf(node, typeName)
  local found, children = {}, node:getChildren()
  for i = 0, (children and children:count() or 0) - 1 do
    local child = children:objectAtIndex(i)
    if tolua.type(child) == typeName then found[#found + 1] = tolua.cast(child, typeName) end
  end
  return found
end

-- The scene's TrueType labels by their text.
local function labelsOf(scene)
  local byText = {}
  for _, label in ipairs(childrenOf(scene, 'CCLabelTTF')) do byText[label:getString()] = label end
  return byText
end

case('the nodes scene keeps every parallax row in the frame through its sway', function()
  atDesignSize('nodes', function(scene, design)
    local parallax = childrenOf(scene, 'CCParallaxNode')[1]
    ok(parallax ~= nil, 'a parallax node')
    local left, right = design.width, 0
    for _ = 1, 5 * 60 do -- more than a sway there and back
      T.step(1)
      local sprites = parallax:getChildren()
      for i = 0, sprites:count() - 1 do
        local sprite = tolua.cast(sprites:objectAtIndex(i), 'CCSprite')
        local size = sprite:getContentSize()
        left = math.min(left, sprite:convertToWorldSpace(ccp(0, 0)).x)
        right = math.max(right, sprite:convertToWorldSpace(ccp(size.width, 0)).x)
      end
    end
    ok(left >= 0, 'the rows start inside the frame: ' .. left)
    ok(right <= design.width, 'the rows end inside the frame: ' .. right)
    ok(right > design.width * 0.8, 'the near row travels: ' .. right)
  end)
end)

case('the audio scene names its tiles by what they do', function()
  atDesignSize('audio', function(scene, design)
    local engine = SimpleAudioEngine:sharedEngine()
    local labels = labelsOf(scene)
    local pause, louder = labels.Pause, labels.Louder
    ok(labels.Quieter ~= nil and pause ~= nil and louder ~= nil, 'three named tiles')
    local function tap(label)
      local x, y = label:getPosition()
      T.tap(x * design.toView, T.height - y * T.height / design.height)
      T.step(1)
    end
    local volume = engine:getBackgroundMusicVolume()
    tap(louder)
    ok(engine:getBackgroundMusicVolume() > volume, 'the tile named Louder turns the music up')
    tap(pause)
    eq('Play', pause:getString(), 'the paused music\'s tile offers to play it')
    tap(pause)
    eq('Pause', pause:getString())
  end)
end)

case('the particles scene names each preset under its emitter', function()
  atDesignSize('particles', function(scene, design)
    local labels = labelsOf(scene)
    local named = 0
    for _, name in ipairs({ 'Fire', 'Fireworks', 'Sun', 'Galaxy', 'Flower', 'Meteor', 'Spiral', 'Explosion',
                            'Smoke', 'Snow', 'Rain' }) do
      local emitter = childrenOf(scene, 'CCParticle' .. name)[1]
      local label = labels[name]
      ok(emitter ~= nil and label ~= nil, name .. ': an emitter and its name')
      ok(math.abs(label:getPositionX() - emitter:getPositionX()) < 1, name .. ': in its column')
      ok(label:getPositionY() < emitter:getPositionY(), name .. ': under the emitter')
      named = named + 1
    end
    eq(11, named)
  end)
end)

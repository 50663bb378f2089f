-- The sample's gallery driven from its own scripts: the index's menu opens a family's
-- scene by touch, the corner of a scene goes back, and the back and menu keys step through the
-- scenes, each move after the first through a transition.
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

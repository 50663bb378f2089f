-- A scene file read by a script through a layer proxy that accepts every resolve: a
-- menu item, a button, an owner member, a timeline callback and a nested document;
-- taps reach the hook through the trampolines, a timeline's callback and its end
-- through the hook and a delegate proxy.
local here = debug.getinfo(1, 'S').source:match('^@(.*/)')
dofile(here .. 'lib/classes.lua')

-- Taps at (x, y) counted from the bottom left, as the player's finger would.
local function tap(x, y)
  T.tap(x, T.height - y)
  T.step(1)
end

case('taps, members, timeline callbacks and the end of a timeline reach Lua', function()
  local events, members = {}, {}
  local proxy = CCBLayerProxy:create()
  proxy:hook(function(event, a, b, c)
    if event == 'onAssignCCBMemberVariable' then
      members[b] = c
    elseif event:sub(1, 2) == 'on' and event:sub(1, 9) ~= 'onResolve' and event ~= 'onNodeLoaded' then
      events[#events + 1] = { event, a, b, c }
    end
    return 1
  end)
  local reader = CCBReader:new_local(CCNodeLoaderLibrary:newDefaultCCNodeLoaderLibrary())
  local root = reader:readNodeGraphFromFile(T.scene('endtoend.ccbi'), proxy)
  eq('CCNode', tolua.type(root))
  eq(3, root:getChildrenCount())
  local item = members.item
  eq('CCMenuItemImage', tolua.type(item))
  local children = root:getChildren()
  local button = tolua.cast(children:objectAtIndex(1), 'CCControlButton')
  eq('CCControlButton', CCBLayerProxy:getType(button))
  local nested = tolua.cast(children:objectAtIndex(2), 'CCNode')
  eq(16, nested:getContentSize().width, 'the nested document\'s root')

  proxy:addChild(root)
  local scene = CCScene:create()
  scene:addChild(proxy)
  runScene(scene)

  tap(32, 32)
  eq(1, #events, 'one event for the item')
  eq('onMenuItem', events[1][1]) eq(0, events[1][2]) eq(item, events[1][3])
  tap(96, 96)
  eq(2, #events, 'one event for the button')
  eq('onControl', events[2][1]) eq(0, events[2][2]) eq(button, events[2][3]) eq(32, events[2][4])

  local done = {}
  local delegate = CCBAnimationManagerDelegateProxy:new_local()
  delegate:hook(function(event, name)
    events[#events + 1] = { event, name }
    done[#done + 1] = name
  end)
  local manager = reader:getAnimationManager()
  manager:setDelegate(delegate)
  manager:runAnimations('main')
  waitFor(function() return #done == 1 end, 'the end of "main"')
  eq(4, #events)
  eq('onCallfuncN', events[3][1]) eq(0, events[3][2]) eq(root, events[3][3])
  eq('completedAnimationSequenceNamed', events[4][1]) eq('main', events[4][2])
  manager:setDelegate(nil)
end)

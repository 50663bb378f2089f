-- Scroll view bindings: the overload chains of create, setZoomScale and addChild with
-- their error texts, offsets and bounds, the content size that follows the container,
-- the handler map, nil where the engine takes a null, and a hostile-call pass.
local here = debug.getinfo(1, 'S').source:match('^@(.*/)')
dofile(here .. 'lib/classes.lua')
dofile(here .. 'lib/hostile.lua')

-- A view of 40 x 60 over content of 40 x 200, in the running scene.
local function shown()
  local view = CCScrollView:create(CCSizeMake(40, 60))
  view:setContentSize(CCSizeMake(40, 200))
  local scene = CCScene:create()
  scene:addChild(view)
  runScene(scene)
  return view
end

case('constants', function()
  each({
    { 'kCCScrollViewDirectionNone', -1 }, { 'kCCScrollViewDirectionHorizontal', 0 },
    { 'kCCScrollViewDirectionVertical', 1 }, { 'kCCScrollViewDirectionBoth', 2 },
  }, function(row) eq(row[2], rawget(_G, row[1]), row[1]) end)
  eq(0, CCScrollView.kScrollViewScroll)
  eq(1, CCScrollView.kScrollViewZoom)
end)

case('create: no argument first, then a size and an optional container', function()
  local plain = CCScrollView:create()
  eq('CCScrollView', tolua.type(plain))
  eq(200, plain:getViewSize().width)
  local sized = CCScrollView:create(CCSizeMake(50, 60))
  eq(60, sized:getViewSize().height)
  ok(sized:getContainer() ~= nil, 'the view made its own container')
  local node = CCNode:create()
  local given = CCScrollView:create(CCSizeMake(50, 60), node)
  ok(given:getContainer() == node, 'the given container')
  raisesexactly(ferror('create', 2, 'nil', 'value'), CCScrollView.create, CCScrollView, nil)
  raisesexactly(ferror('create', 3, 'number', 'CCNode'), CCScrollView.create, CCScrollView, CCSizeMake(1, 1), 5)
  -- new makes a view without a container until init.
  local fresh = CCScrollView:new_local()
  eq(nil, fresh:getContainer())
  eq(true, fresh:init())
  ok(fresh:getContainer() ~= nil, 'init made a container')
  eq(true, fresh:initWithViewSize(CCSizeMake(8, 9)))
  eq(9, fresh:getViewSize().height)
end)

case('setZoomScale: the flag form first, then the scale alone', function()
  local view = shown()
  each({
    { 'scale alone', { 2 }, 0 },
    { 'nil flag runs the flag form unanimated', { 2, nil }, 0 },
    { 'animated', { 2, true }, 1 },
  }, function(row)
    view:stopAllActions()
    view:setZoomScale(unpack(row[2]))
    eq(row[3], view:numberOfRunningActions(), row[1])
    eq(1, view:getZoomScale(), 'the zoom stays within 1..1')
  end)
  raisesexactly(ferror('setZoomScale', 2, 'string', 'number'), view.setZoomScale, view, 'x')
  view:setZoomScale(0 / 0)
  eq(1, view:getZoomScale(), 'NaN is ignored')
end)

case('addChild: one argument first, then the z order, then the tag', function()
  local view = shown()
  each({
    { 'child', {}, 0, -1 },
    { 'z order', { 5 }, 5, -1 },
    { 'z order and tag', { 5, 7 }, 5, 7 },
  }, function(row)
    local child = CCNode:create()
    child:setAnchorPoint(ccp(0.5, 0.5))
    view:addChild(child, unpack(row[2]))
    ok(child:getParent() == view:getContainer(), row[1] .. ': in the container')
    eq(row[3], child:getZOrder(), row[1])
    eq(row[4], child:getTag(), row[1])
    eq(0, child:getAnchorPoint().x, row[1] .. ': anchored at its corner')
  end)
  raisesexactly(ferror('addChild', 3, 'string', 'number'), view.addChild, view, CCNode:create(), 'x')
  view:addChild(nil)
end)

case('offsets, bounds and the content size that follows the container', function()
  local view = shown()
  local size = view:getContentSize()
  eq('const CCSize', tolua.type(size))
  eq(200, size.height)
  view:getContainer():setContentSize(CCSizeMake(40, 500))
  eq(500, size.height, 'the value follows the container')
  eq(-440, view:minContainerOffset().y)
  eq(0, view:maxContainerOffset().y)
  view:setContentOffset(ccp(0, -50))
  local offset = view:getContentOffset()
  eq(-50, offset.y)
  offset.y = 3
  eq(-50, view:getContentOffset().y, 'the offset came as a copy')
  view:setBounceable(false)
  eq(false, view:isBounceable())
  view:setContentOffset(ccp(0, 30))
  eq(0, view:getContentOffset().y, 'held at the bound without bouncing')
  view:setContentOffset(ccp(0, -100), true)
  eq(0, view:getContentOffset().y, 'an animated offset moves later')
  waitFor(function() return view:getContentOffset().y == -100 end, 'the animated offset')
  view:setContentOffsetInDuration(ccp(0, -20), 0.05)
  waitFor(function() return view:getContentOffset().y == -20 end, 'the offset in a duration')
  view:setDirection(kCCScrollViewDirectionVertical)
  eq(kCCScrollViewDirectionVertical, view:getDirection())
  view:setDirection(77)
  eq(77, view:getDirection(), 'any integer is kept')
  view:setClippingToBounds(false)
  eq(false, view:isClippingToBounds())
  eq(false, view:isDragging())
  eq(false, view:isTouchMoved())
end)

case('a drag from Lua moves the content', function()
  local view = shown()
  view:setDirection(kCCScrollViewDirectionVertical)
  view:setContentOffset(ccp(0, -100))
  local touch = CCTouch()
  local function at(y) touch:setTouchInfo(1, 20, T.height - y) end
  at(5)
  eq(true, view:ccTouchBegan(touch, nil))
  eq(true, view:isDragging())
  at(15) view:ccTouchMoved(touch, nil)
  eq(true, view:isTouchMoved())
  at(25) view:ccTouchMoved(touch, nil)
  ok(math.abs(view:getContentOffset().y + 90) < 0.1, 'moved with the finger')
  view:ccTouchEnded(touch, nil)
  eq(false, view:isDragging())
  view:ccTouchCancelled(touch, nil)
end)

case('handlers: none registered reads 0, unregistering one changes nothing', function()
  local view = shown()
  for kind = 0, 3 do eq(0, view:getScriptHandler(kind)) end
  view:unregisterScriptHandler(CCScrollView.kScrollViewZoom)
  view:unregisterScriptHandler(-5)
  eq(0, view:getScriptHandler(-5))
end)

case('nil where the engine takes a null, and arguments too many', function()
  local view = shown()
  local container = view:getContainer()
  view:setContainer(nil)
  ok(view:getContainer() == container, 'a nil container is ignored')
  eq(false, view:isNodeVisible(nil))
  eq(true, view:isNodeVisible(container))
  eq(false, view:ccTouchBegan(nil, nil))
  view:ccTouchMoved(nil, nil)
  view:ccTouchEnded(nil, nil)
  view:ccTouchCancelled(nil, nil)
  view:pause(nil)
  view:resume(nil)
  raises("error in function 'isDragging'", view.isDragging, view, true)
  local dead = CCScrollView:create()
  T.step(1)
  raisesexactly(selferror('getScriptHandler'), dead.getScriptHandler, dead, 1)
  -- A new container takes the old one's place; the old one, held by nobody else, goes.
  local other = CCLayer:create()
  view:setContainer(other)
  ok(view:getContainer() == other, 'the new container')
  raisesexactly(selferror('getParent'), container.getParent, container)
end)

case('a container that would hold the view is refused before anything changes, and nothing is kept', function()
  local view = shown()
  local scene = view:getParent()
  local container = view:getContainer()
  local child = CCNode:create()
  view:addChild(child)
  for _, bad in ipairs({ view, scene }) do
    view:setContainer(bad)
    ok(view:getContainer() == container, 'the container kept')
    ok(container:getParent() == view and child:getParent() == container, 'the children kept')
  end
  -- A container taken out of its view does not take the view (or a node holding it).
  local loose = CCScrollView:create(CCSizeMake(10, 10))
  local taken = loose:getContainer()
  taken:removeFromParentAndCleanup(true)
  local holder = CCNode:create()
  holder:addChild(loose)
  taken:addChild(holder)
  eq(nil, holder:getParent())
  holder:removeChild(loose, true)
  taken:addChild(loose)
  eq(nil, loose:getParent())
  ok(loose:getContainer() == taken, 'still its container')
  -- Nothing holds itself: every object goes with the scene and the frame.
  runScene(CCScene:create())
  T.step(2)
  for _, gone in ipairs({ view, container, child, loose, taken, holder }) do
    raisesexactly(selferror('getParent'), gone.getParent, gone)
  end
end)

case('a view its scroll or zoom handler takes off the stage lives to the end of the call', function()
  local function view()
    local v = CCScrollView:create(CCSizeMake(40, 60))
    v:setContentSize(CCSizeMake(40, 200))
    return v
  end
  removedByItsHandlerRows({
    { 'scrolled', view, function(v, remove) v:registerScriptHandler(remove, CCScrollView.kScrollViewScroll) end,
      function(v) v:setContentOffset(ccp(0, -5)) end },
    { 'zoomed', view, function(v, remove) v:registerScriptHandler(remove, CCScrollView.kScrollViewZoom) end,
      function(v) v:setZoomScale(2) end },
  })
end)

case('only Lua errors come out of hostile calls', function()
  local calls, failures = hostileCalls({
    classes = { 'CCScrollView' },
    skipped = { new = true },
    makers = {
      function() return shown() end,
      function() return CCScrollView:create(CCSizeMake(30, 30)) end,
      function() return CCScrollView:new_local() end,
      function() return CCNode:create() end,
      function() return CCTouch() end,
      function() return ccp(3, -4) end,
      function() return CCSizeMake(20, 0 / 0) end,
    },
  })
  ok(calls - failures > 100 and failures > 0, calls .. ' calls, ' .. failures .. ' Lua errors')
end)

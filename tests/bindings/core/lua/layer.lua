-- Layer bindings: input switches, the touch, keypad and accelerometer handlers that
-- replace (and release) the one before, and scenes.
dofile(debug.getinfo(1, 'S').source:match('^@(.*/)') .. 'lib/classes.lua')

case('input switches and touch settings read back; numbers truncate', function()
  local layer = CCLayer:create()
  eq('CCLayer', tolua.type(layer))
  layer:setTouchEnabled(true) eq(true, layer:isTouchEnabled())
  layer:setKeypadEnabled(true) eq(true, layer:isKeypadEnabled())
  layer:setAccelerometerEnabled(nil) eq(false, layer:isAccelerometerEnabled())
  layer:setTouchMode(1.7) eq(1, layer:getTouchMode())
  raises('setTouchMode: 2147483647 is outside 0..1', layer.setTouchMode, layer, 1e300)
  layer:setTouchPriority(-2.9) eq(-2, layer:getTouchPriority())
  raises(ferror('setTouchEnabled', 2, 'number', 'boolean'), layer.setTouchEnabled, layer, 1)
end)

-- The handler entries are autoreleased engine objects: one replaced releases its
-- handler when the frame's pool lets the entry go.
case('each register keeps its handler and releases the one it replaces', function()
  local layer = CCLayer:create()
  layer:retain()
  local rows = {
    { 'registerScriptTouchHandler', 'unregisterScriptTouchHandler', pack(true, -128, true) },
    { 'registerScriptKeypadHandler', 'unregisterScriptKeypadHandler', pack() },
    { 'registerScriptAccelerateHandler', 'unregisterScriptAccelerateHandler', pack() },
  }
  for _, row in ipairs(rows) do
    local before = handlerCount()
    layer[row[1]](layer, function() end, unpack(row[3], 1, row[3].n))
    layer[row[1]](layer, function() end, unpack(row[3], 1, row[3].n))
    T.step(1)
    eq(before + 1, handlerCount(), row[1])
    layer[row[2]](layer)
    T.step(1)
    eq(before, handlerCount(), row[2])
    layer[row[2]](layer)
  end
  layer:release()
end)

case('nil and values that are no function are refused and store nothing', function()
  local layer = CCLayer:create()
  local before = handlerCount()
  raises(ferror('registerScriptKeypadHandler', 2, 'nil', 'value'), layer.registerScriptKeypadHandler, layer, nil)
  raises(ferror('registerScriptKeypadHandler', 2, 'string', '[not function]'), layer.registerScriptKeypadHandler, layer, 'f')
  raises(ferror('registerScriptTouchHandler', 3, 'number', 'boolean'), layer.registerScriptTouchHandler, layer, print, 1)
  eq(before, handlerCount())
end)

case('a layer lives in a scene; scenes come from create', function()
  local scene = CCScene:create()
  eq('CCScene', tolua.type(scene))
  local layer = CCLayer:create()
  scene:addChild(layer)
  ok(rawequal(scene, layer:getParent()), 'the layer is in the scene')
  raises(ferror('create', 1, '[no object]', 'CCScene'), CCScene.create)
end)

case('a tap reaches the touch handler with GL coordinates; keys reach the keypad handler', function()
  local scene = CCScene:create()
  local layer = CCLayer:create()
  scene:addChild(layer)
  local touches, keys = {}, {}
  layer:registerScriptTouchHandler(function(event, x, y)
    touches[#touches + 1] = { event, x, y }
    return true
  end)
  layer:registerScriptKeypadHandler(function(key) keys[#keys + 1] = key end)
  layer:setTouchEnabled(true)
  layer:setKeypadEnabled(true)
  runScene(scene)
  T.tap(10, 20)
  eq(2, #touches)
  for i, event in ipairs({ 'began', 'ended' }) do
    eq(event, touches[i][1])
    ok(math.abs(touches[i][2] - 10) < 1 and math.abs(touches[i][3] - (T.height - 20)) < 1,
       string.format('GL point %.2f, %.2f', touches[i][2], touches[i][3]))
  end
  eq(true, T.key(1)) eq(true, T.key(2))
  eq('backClicked', keys[1]) eq('menuClicked', keys[2])
  layer:setTouchEnabled(false)
  T.tap(10, 20)
  eq(2, #touches)
  layer:setKeypadEnabled(false)
  eq(false, T.key(1))
end)

-- Touches handed to the touch dispatcher as the view would: one touch, began, moved
-- and ended at the same point.
local function tap(x, y, id)
  local dispatcher = CCDirector:sharedDirector():getTouchDispatcher()
  local touch, set = CCTouch(), CCSet:create()
  touch:setTouchInfo(id or 1, x, y)
  set:addObject(touch)
  dispatcher:touchesBegan(set, nil)
  dispatcher:touchesEnded(set, nil)
end

case('touch handler forms: single or multi touch, priority truncated, swallowing', function()
  local scene = CCScene:create()
  local seen = {}
  local function layerWith(name, ...)
    local layer = CCLayer:create()
    layer:registerScriptTouchHandler(function(event, a, b)
      seen[#seen + 1] = name .. ' ' .. event .. (type(a) == 'table' and (' #' .. #a) or '')
      return true
    end, ...)
    layer:setTouchEnabled(true)
    scene:addChild(layer)
    return layer
  end
  layerWith('plain')                     -- priority 0, passes the touch on
  layerWith('late', false, 2)            -- registered first at 2
  layerWith('early', false, 2.9, true)   -- 2.9 is 2: served before the one at 2, swallows
  layerWith('multi', true, -128, true)   -- multi-touch: the touch set, at priority 0
  runScene(scene)
  tap(5, 5)
  eq('plain began;early began;plain ended;early ended', table.concat(seen, ';'))
end)

case('a second touch function replaces the first and releases its id', function()
  local layer = CCLayer:create()
  local calls = {}
  layer:setTouchEnabled(true)
  layer:registerScriptTouchHandler(function() calls[#calls + 1] = 'first' return true end)
  local firstId = newestHandlerId()
  layer:registerScriptTouchHandler(function() calls[#calls + 1] = 'second' return true end)
  local scene = CCScene:create()
  scene:addChild(layer)
  runScene(scene)
  eq(nil, debug.getregistry()['toluafix_refid_function_mapping'][firstId], 'the first id is gone')
  tap(8, 8)
  eq('second,second', table.concat(calls, ','))
end)

case('coloured layers: opacity truncates, colours by reference or by copy', function()
  local rgba = CCLayerRGBA:create()
  rgba:setOpacity(127.9)
  eq(127, rgba:getOpacity())
  local live = rgba:getColor()
  rgba:setColor(ccc3(1, 2, 3))
  eq(1, live.r) eq(3, live.b)
  local fresh = CCLayerRGBA:new()
  ok(fresh:init(), 'init after new')
  fresh:delete()

  local color = CCLayerColor:create(ccc4(255, 0, 0, 128))
  eq(T.width, color:getContentSize().width)
  local copy = color:getColor()
  color:setColor(ccc3(0, 255, 0))
  eq(255, copy.r) eq(0, copy.g)
  eq(128, color:getOpacity())
  local sized = CCLayerColor:create(ccc4(255, 0, 0, 128), 100, 50)
  eq(100, sized:getContentSize().width) eq(50, sized:getContentSize().height)
  eq(0, CCLayerColor:create():getOpacity())
  raises("error in function 'create'", CCLayerColor.create, CCLayerColor, nil)
  sized:changeWidth(30)
  eq(30, sized:getContentSize().width) eq(50, sized:getContentSize().height)
  local blend = sized:getBlendFunc()
  eq(GL_SRC_ALPHA, blend.src)

  local gradient = CCLayerGradient:create(ccc4(255, 0, 0, 255), ccc4(0, 0, 255, 10))
  eq(0, gradient:getVector().x) eq(-1, gradient:getVector().y)
  eq(255, gradient:getEndColor().b) eq(10, gradient:getEndOpacity())
  ok(gradient:isCompressedInterpolation(), 'compressed')
  gradient:setVector(ccp(1, 1))
  eq(1, gradient:getVector().x)
  eq('CCLayerGradient', tolua.type(CCLayerGradient:create()))
  eq('CCLayerGradient', tolua.type(CCLayerGradient:create(ccc4(1, 1, 1, 1), ccc4(2, 2, 2, 2), ccp(0, 1))))
end)

case('multiplex: one layer shown at a time; no layers is refused', function()
  eq(nil, CCLayerMultiplex:create())
  local layers = CCArray:create()
  for i = 1, 3 do layers:addObject(CCLayer:create()) end
  local multiplex = CCLayerMultiplex:createWithArray(layers)
  ok(rawequal(layers:objectAtIndex(0), multiplex:getChildren():objectAtIndex(0)), 'the first shown')
  multiplex:switchTo(1.7)
  ok(rawequal(layers:objectAtIndex(1), multiplex:getChildren():objectAtIndex(0)), 'the second shown')
  eq(1, multiplex:getChildrenCount())
  multiplex:switchTo(9)
  ok(rawequal(layers:objectAtIndex(1), multiplex:getChildren():objectAtIndex(0)), 'an index past the end is refused')
  local single = CCLayerMultiplex:createWithLayer(CCLayer:create())
  single:addLayer(CCLayer:create())
  single:switchToAndReleaseMe(1)
  eq(1, single:getChildrenCount())
end)

case('a colour layer fills the frame with its colour', function()
  local scene = CCScene:create()
  scene:addChild(CCLayerColor:create(ccc4(0, 0, 255, 255)))
  runScene(scene)
  T.step(1)
  local r, g, b = T.pixel(T.width / 2, T.height / 2)
  eq(0, r) eq(0, g) eq(255, b)
end)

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

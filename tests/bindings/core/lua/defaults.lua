-- User defaults, notification centre and image bindings.
dofile(debug.getinfo(1, 'S').source:match('^@(.*/)') .. 'lib/classes.lua')

case('user defaults: typed values, missing keys, one-argument getters', function()
  local ud = CCUserDefault:sharedUserDefault()
  eq('CCUserDefault', tolua.type(ud))
  ok(rawequal(ud, CCUserDefault:sharedUserDefault()), 'same value')
  eq(0, ud:getIntegerForKey('rz.missing')) eq(false, ud:getBoolForKey('rz.missing'))
  eq('', ud:getStringForKey('rz.missing')) eq(0, ud:getDoubleForKey('rz.missing'))
  local err = raises("error in function 'getIntegerForKey'", ud.getIntegerForKey, ud, 'k', 5)
  ok(err:find("argument #3 is 'number'; '[no object]' expected", 1, true), err)
  local rows = {
    { 'setStringForKey', 'getStringForKey', nil, '' },
    { 'setStringForKey', 'getStringForKey', 12, '12' },
    { 'setIntegerForKey', 'getIntegerForKey', 2.7, 2 },
    { 'setIntegerForKey', 'getIntegerForKey', -2.7, -2 },
    { 'setBoolForKey', 'getBoolForKey', nil, false },
    { 'setBoolForKey', 'getBoolForKey', true, true },
    { 'setFloatForKey', 'getFloatForKey', 0.5, 0.5 },
    { 'setDoubleForKey', 'getDoubleForKey', 0.1, 0.1 },
  }
  for i, row in ipairs(rows) do
    local key = 'rz.k' .. i
    ud[row[1]](ud, key, row[3])
    eq(row[4], ud[row[2]](ud, key), row[1] .. ' ' .. tostring(row[3]))
  end
  ud:flush()
  eq('string', type(CCUserDefault:getXMLFilePath()))
end)

case('script observers: the first observer of a name runs, posts with and without object', function()
  local center = CCNotificationCenter:sharedNotificationCenter()
  eq('CCNotificationCenter', tolua.type(center))
  local target = CCNode:create()
  target:retain()
  local calls = {}
  center:registerScriptObserver(target, function(name) calls[#calls + 1] = 'a ' .. name end, 'rz.n')
  local idA = center:getObserverHandlerByName('rz.n')
  center:registerScriptObserver(target, function(name) calls[#calls + 1] = 'b ' .. name end, 'rz.n')
  eq(idA, center:getObserverHandlerByName('rz.n'))
  center:postNotification('rz.n')
  center:postNotification('rz.n', nil)
  eq(2, #calls) eq('a rz.n', calls[1]) eq('a rz.n', calls[2])
  local err = raises("error in function 'postNotification'", center.postNotification, center, 'rz.n', 5)
  ok(err:find("argument #3 is 'number'; '[no object]' expected", 1, true), err)
  eq(-1, center:getObserverHandlerByName(''))
  eq(-1, center:getObserverHandlerByName('rz.nobody'))
  center:unregisterScriptObserver(target, 'rz.n')
  center:postNotification('rz.n')
  eq(2, #calls)
  eq(0, center:removeAllObservers(target))
  target:release()
end)

case('a new centre has no script handler; deleting it kills its value', function()
  local center = CCNotificationCenter:new()
  eq(0, center:getScriptHandler())
  center:delete()
  raises("invalid 'self' in function 'getScriptHandler'", center.getScriptHandler, center)
  raises("invalid 'self' in function 'delete'", center.delete, center)
  eq(0, CCNotificationCenter():getScriptHandler())
end)

case('images: made, deleted, from raw bytes, size and pixel count', function()
  local image = CCImage:new()
  image:delete()
  raises("invalid 'self' in function 'getWidth'", image.getWidth, image)
  local img = CCImage()
  eq('CCImage', tolua.type(img))
  local bytes = string.rep('\255\0\0\255', 8)
  eq(true, img:initWithImageData(bytes, #bytes, CCImage.kFmtRawData, 4, 2, 8))
  eq(4, img:getWidth()) eq(2, img:getHeight()) eq(8, img:getDataLen())
  eq('\255', img:getData())
  eq(false, CCImage():initWithImageData(bytes, 4, CCImage.kFmtRawData, 4, 2, 8))
  raises("initWithImageData: the bytes must be a string", img.initWithImageData, img, img:getData() and CCNode:create(), 32)
  eq(1, CCImage.kFmtPng) eq(51, CCImage.kAlignCenter) eq(nil, rawget(_G, 'kFmtPng'))
end)

case('getData stops at the end of the pixels when no zero byte comes', function()
  local img = CCImage()
  local bytes = string.rep('\1\2\3\4', 6)
  eq(true, img:initWithImageData(bytes, #bytes, CCImage.kFmtRawData, 3, 2, 8))
  eq(bytes, img:getData())
  eq(nil, CCImage():getData())
end)

case('images save and load through a file', function()
  local img = CCImage()
  local bytes = string.rep('\0\255\0\255', 4)
  eq(true, img:initWithImageData(bytes, #bytes, CCImage.kFmtRawData, 2, 2, 8))
  local path = T.dir .. 'green.png'
  eq(true, img:saveToFile(path, false))
  local back = CCImage()
  eq(true, back:initWithImageFile(path))
  eq(2, back:getWidth()) eq(true, back:hasAlpha())
  eq(false, CCImage():initWithImageFile(T.dir .. 'none.png'))
  raises('initWithImageFile: 99 is outside 0..7', back.initWithImageFile, back, path, 99)
  raises('initWithString: -1 is outside 0..63', back.initWithString, back, 'x', 0, 0, -1)
end)

case('delete destroys what only the script holds and refuses what the engine holds', function()
  local held = CCImage:new()
  held:retain()
  raises('delete: the engine still holds this CCImage (2 references)', held.delete, held)
  held:release()
  held:delete()
  raises(selferror('getWidth'), held.getWidth, held)
  local shared = CCNotificationCenter:sharedNotificationCenter()
  shared:delete()
  raises(selferror('getScriptHandler'), shared.getScriptHandler, shared)
  local fresh = CCNotificationCenter:sharedNotificationCenter()
  eq(0, fresh:getScriptHandler())
  local app = CCApplication:sharedApplication()
  if app then raises('delete: the application object stays', app.delete, app) end
end)

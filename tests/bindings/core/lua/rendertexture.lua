-- Render texture bindings: the create forms and beginWithClear arities, a layer
-- captured and read back, the image the script owns, and saves confined to the
-- writable directory.
dofile(debug.getinfo(1, 'S').source:match('^@(.*/)') .. 'lib/actions.lua')

case('create forms', function()
  local rows = {
    { function() return CCRenderTexture:create(16, 8) end, 16 },
    { function() return CCRenderTexture:create(16, 8, kCCTexture2DPixelFormat_RGBA8888) end, 16 },
    { function() return CCRenderTexture:create(16, 8, 0, 0x88F0) end, 16 },
  }
  each(rows, function(row)
    local rt = row[1]()
    eq('CCRenderTexture', tolua.type(rt))
    eq(row[2], rt:getSprite():getTexture():getContentSizeInPixels().width)
  end)
  raises("error in function 'create'", CCRenderTexture.create, CCRenderTexture, 16, 8, nil)
  raises("error in function 'create'", CCRenderTexture.create, CCRenderTexture, 16)
  raises('create', CCRenderTexture.create, CCRenderTexture, 16, 8, 99)
  eq(nil, CCRenderTexture:create(0, 8))
  eq(nil, CCRenderTexture:create(1e6, 8))
end)

case('beginWithClear arities and a captured layer read back', function()
  local rt = CCRenderTexture:create(8, 8)
  local rows = {
    { 1, 0, 0, 1 },
    { 1, 0, 0, 1, 0.5 },
    { 1, 0, 0, 1, 0.5, 3 },
  }
  each(rows, function(args)
    rt:beginWithClear(unpack(args))
    rt:endToLua()
    local image = rt:newCCImage()
    eq(255, image:getData():byte(1), 'red after ' .. #args .. ' arguments')
    image:release()
  end)
  raises("error in function 'beginWithClear'", rt.beginWithClear, rt, 1, 0, 0, 1, 0.5, 3, 7)
  raises("error in function 'beginWithClear'", rt.beginWithClear, rt, 1, 0, 0)

  rt:beginWithClear(0, 0, 0, 0)
  CCLayerColor:create(ccc4(0, 255, 0, 255), 8, 4):visit()
  rt:endToLua()
  local image = rt:newCCImage()
  eq('CCImage', tolua.type(image))
  eq(1, image:retainCount())
  -- Flipped: the first row is the top (clear), the last the bottom (green).
  eq('', image:getData(), 'the top row is clear')
  T.step(2)
  eq(8, image:getWidth(), 'alive after frames')
  image:release()
end)

case('saves stay inside the writable directory', function()
  local rt = CCRenderTexture:create(4, 4)
  rt:clear(1, 0, 0, 1)
  local rows = { T.dir .. 'out.png', '../out.png', '/tmp/out.png', 'a/../../out.png' }
  each(rows, function(path)
    eq(false, rt:saveToFile(path), path)
    eq(false, rt:saveToFile(path, kCCImageFormatPNG), path)
  end)
  local f = io.open(T.dir .. 'out.png')
  eq(nil, f, 'nothing written')
end)

case('the sprite can be replaced and dropped', function()
  local rt = CCRenderTexture:create(4, 4)
  local sprite = CCSprite:create()
  rt:setSprite(sprite)
  eq(sprite, rt:getSprite())
  rt:setSprite(nil)
  eq(nil, rt:getSprite())
end)

case('the image newCCImage gives is the script\'s: collecting its value gives it back', function()
  local rt = CCRenderTexture:create(4, 4)
  rt:clear(1, 0, 0, 1)
  local holder = CCArray:create()
  holder:retain()
  local released = rt:newCCImage()
  local image = rt:newCCImage()
  holder:addObject(image)
  eq(2, image:retainCount(), 'the script\'s reference and the array\'s')
  image = nil
  collectgarbage()
  T.step(2)
  local kept = tolua.cast(holder:objectAtIndex(0), 'CCImage')
  eq(1, kept:retainCount(), 'only the array\'s is left')
  eq(4, kept:getWidth())
  holder:release()
  -- Released by the script first: the value dies with the image, nothing is given twice.
  released:release()
  raises(selferror('getWidth'), released.getWidth, released)
  released = nil
  collectgarbage()
  T.step(1)
end)

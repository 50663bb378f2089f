-- Texture bindings: parameter blocks, formats and their sizes, sizes in points and
-- pixels, raw data functions that touch no script address.
dofile(debug.getinfo(1, 'S').source:match('^@(.*/)') .. 'lib/classes.lua')

-- A texture of w x h opaque pixels of one colour, through the texture cache.
local function solidTexture(name, w, h, pixel)
  local img = CCImage()
  local bytes = string.rep(pixel, w * h)
  assert(img:initWithImageData(bytes, #bytes, CCImage.kFmtRawData, w, h, 8))
  return CCTextureCache:sharedTextureCache():addUIImage(img, name)
end

case('parameter blocks: zero-filled, numeric fields, the call and new_local', function()
  -- new hands nothing to the collector (no delete is bound): the test hands it over.
  for _, make in ipairs({ function() return ccTexParams() end,
                          function() return ccTexParams:new_local() end,
                          function() local p = ccTexParams:new() tolua.takeownership(p) return p end }) do
    local p = make()
    eq(0, p.minFilter) eq(0, p.magFilter) eq(0, p.wrapS) eq(0, p.wrapT)
  end
  local p = ccTexParams()
  p.minFilter = '9729'
  eq(9729, p.minFilter)
  raises('invalid type in variable assignment', function() p.wrapS = {} end)
  local err = raises("error in function 'new'", ccTexParams.new, ccTexParams, 1)
  err = raises("error in function 'new'", ccTexParams.new_local, ccTexParams, 1)
end)

case('formats name their sizes; outside the table all ones', function()
  local tex = solidTexture('rz-tex-a', 4, 4, '\255\255\255\255')
  eq('CCTexture2D', tolua.type(tex))
  local rows = { { 0, 32 }, { 1, 32 }, { 2, 16 }, { 3, 8 }, { 6, 16 }, { 9, 2 }, { 10, 4294967295 }, { -1, 4294967295 } }
  for _, row in ipairs(rows) do
    eq(row[2], tex:bitsPerPixelForFormat(row[1]), 'format ' .. row[1])
  end
  eq(32, tex:bitsPerPixelForFormat())
  eq('RGBA8888', tex:stringForFormat())
  eq(0, tex:getPixelFormat())
end)

case('sizes, GL name and parameters of a texture', function()
  local tex = solidTexture('rz-tex-b', 5, 3, '\1\2\3\255')
  eq(5, tex:getContentSizeInPixels().width) eq(3, tex:getContentSize().height)
  ok(tex:getPixelsWide() >= 5, 'pixels wide') ok(tex:getName() > 0, 'a GL name')
  ok(tex:getMaxS() > 0 and tex:getMaxS() <= 1, 'max S')
  local p = ccTexParams()
  p.minFilter, p.magFilter, p.wrapS, p.wrapT = GL_LINEAR or 9729, 9729, 33071, 33071
  tex:setTexParameters(p)
  raises('setTexParameters: no parameter block', tex.setTexParameters, tex, nil)
  tex:setAliasTexParameters() tex:setAntiAliasTexParameters()
end)

case('raw data: keepData echoes, releaseData frees nothing a script gives', function()
  local tex = solidTexture('rz-tex-c', 2, 2, '\0\0\0\255')
  local node = CCNode:create()
  node:setUserData(node)
  local light = node:getUserData()
  ok(rawequal(light, tex:keepData(light, 12)), 'the same light userdata')
  tex:releaseData(light)
  tex:releaseData(node)
  tex:releaseData(nil)
  eq(0, node:getTag() + 1)
end)

case('the default pixel format is process-wide', function()
  local was = CCTexture2D:defaultAlphaPixelFormat()
  CCTexture2D:setDefaultAlphaPixelFormat(6)
  eq(6, CCTexture2D:defaultAlphaPixelFormat())
  CCTexture2D:setDefaultAlphaPixelFormat(was)
  CCTexture2D:PVRImagesHavePremultipliedAlpha(false)
end)

case('a texture made at content scale factor 2 measures half its pixels in points', function()
  local director = CCDirector:sharedDirector()
  director:setContentScaleFactor(2)
  local tex = CCTextureCache:sharedTextureCache():addUIImage((function()
    local img = CCImage()
    local bytes = string.rep('\9\9\9\255', 8 * 4)
    assert(img:initWithImageData(bytes, #bytes, CCImage.kFmtRawData, 8, 4, 8))
    return img
  end)(), 'rz-scale-2')
  eq(8, tex:getContentSizeInPixels().width)
  eq(4, tex:getContentSize().width) eq(2, tex:getContentSize().height)
  director:setContentScaleFactor(1)
end)

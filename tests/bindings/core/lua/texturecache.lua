-- Texture atlas and texture cache bindings.
dofile(debug.getinfo(1, 'S').source:match('^@(.*/)') .. 'lib/classes.lua')

local function rawImage(w, h, pixel)
  local img = CCImage()
  local bytes = string.rep(pixel, w * h)
  assert(img:initWithImageData(bytes, #bytes, CCImage.kFmtRawData, w, h, 8))
  return img
end

local function atlas(capacity)
  local tex = CCTextureCache:sharedTextureCache():addUIImage(rawImage(4, 4, '\255\0\0\255'), 'rz-atlas')
  return CCTextureAtlas:createWithTexture(tex, capacity)
end

case('an atlas counts, resizes and checks indices against what it holds', function()
  local a = atlas(4)
  eq(4, a:getCapacity()) eq(0, a:getTotalQuads())
  local q = a:getQuads()
  eq('ccV3F_C4B_T2F_Quad', tolua.type(q))
  a:updateQuad(q, 2)
  eq(3, a:getTotalQuads())
  local rows = {
    { 'updateQuad', pack(q, 4) }, { 'updateQuad', pack(nil, 0) },
    { 'insertQuad', pack(q, 9) }, { 'removeQuadAtIndex', pack(3) },
    { 'insertQuadFromIndex', pack(0, 5) }, { 'increaseTotalQuadsWith', pack(2) },
    { 'fillWithEmptyQuadsFromIndex', pack(3, 2) }, { 'drawNumberOfQuads', pack(5) },
    { 'drawNumberOfQuads', pack(2, 3) }, { 'moveQuadsFromIndex', pack(0, 4, 1) },
    { 'moveQuadsFromIndex', pack(1, 3) }, { 'setQuads', pack(nil) },
  }
  for _, row in ipairs(rows) do
    raises(row[1] .. ':', a[row[1]], a, unpack(row[2], 1, row[2].n))
  end
  eq(3, a:getTotalQuads())
  a:insertQuad(q, 1) eq(4, a:getTotalQuads())
  a:removeQuadAtIndex(0) eq(3, a:getTotalQuads())
  a:drawNumberOfQuads(2, 1) a:drawNumberOfQuads(3) a:drawQuads()
  eq(true, a:resizeCapacity(10)) eq(10, a:getCapacity())
  a:increaseTotalQuadsWith(2) eq(5, a:getTotalQuads())
  a:moveQuadsFromIndex(0, 2, 3) a:moveQuadsFromIndex(1, 4)
  a:removeAllQuads() eq(0, a:getTotalQuads())
end)

case('getQuads writes through; setQuads copies and never adopts', function()
  local a = atlas(2)
  local q = a:getQuads()
  q.tl.vertices.x = 7
  eq(7, a:getQuads().tl.vertices.x)
  local other = atlas(2)
  local theirs = other:getQuads()
  theirs.tl.vertices.x = 3
  a:setQuads(theirs)
  eq(3, a:getQuads().tl.vertices.x)
  ok(not rawequal(a:getQuads(), theirs), 'the atlas kept its own buffer')
  local owned = ccV3F_C4B_T2F_Quad()
  owned.bl.vertices.y = 5
  a:setQuads(owned)
  owned = nil
  collectgarbage('collect')
  eq(5, a:getQuads().bl.vertices.y)
  a:setQuads(a:getQuads())
end)

case('an atlas from a file, and its texture', function()
  local img = rawImage(2, 2, '\0\0\255\255')
  local path = T.dir .. 'atlas.png'
  assert(img:saveToFile(path, false))
  local a = CCTextureAtlas:create(path, 3)
  eq(3, a:getCapacity())
  local tex = a:getTexture()
  ok(rawequal(tex, CCTextureCache:sharedTextureCache():textureForKey(path)), 'cached texture')
  a:setTexture(nil) eq(nil, a:getTexture())
end)

case('the texture cache: placeholders, keys, UI images and async loads', function()
  local cache = CCTextureCache:sharedTextureCache()
  local missing = cache:addImage(T.dir .. 'nowhere.png')
  ok(missing ~= nil, 'a placeholder')
  ok(rawequal(missing, cache:addImage(T.dir .. 'nowhere.png')), 'the same placeholder')
  eq(nil, cache:addImage(nil))
  eq(nil, cache:textureForKey(T.dir .. 'never.png'))
  local img = rawImage(2, 2, '\9\9\9\255')
  local a, b = cache:addUIImage(img, nil), cache:addUIImage(img, nil)
  ok(not rawequal(a, b), 'two textures without a key')
  a:release() b:release()
  local k1 = cache:addUIImage(img, 'rz-key')
  ok(rawequal(k1, cache:addUIImage(img, 'rz-key')), 'the keyed texture')
  local path = T.dir .. 'async.png'
  assert(img:saveToFile(path, false))
  cache:addImageAsync(path)
  waitFor(function() return cache:textureForKey(path) ~= nil end)
  local loaded = cache:textureForKey(path)
  cache:addImageAsync(path)
  ok(rawequal(loaded, cache:textureForKey(path)), 'unchanged')
  CCTextureCache:reloadAllTextures()
  cache:removeTextureForKey(path)
  eq(nil, cache:textureForKey(path))
  cache:dumpCachedTextureInfo()
end)

case('a purged cache comes back new and empty', function()
  local cache = CCTextureCache:sharedTextureCache()
  cache:addUIImage(rawImage(1, 1, '\1\1\1\1'), 'rz-purge')
  CCTextureCache:purgeSharedTextureCache()
  local fresh = CCTextureCache:sharedTextureCache()
  eq(nil, fresh:textureForKey('rz-purge'))
end)

case('the quads an atlas gives out, and their fields, die with the atlas', function()
  local a = atlas(2)
  local quads = a:getQuads()
  local vertex = quads.tl.vertices
  vertex.x = 4
  eq(4, a:getQuads().tl.vertices.x)
  a = nil
  for _ = 1, 3 do
    collectgarbage()
    T.step(1)
  end
  raises(fielderror('tl'), function() return quads.tl end)
  raises(fielderror('x'), function() return vertex.x end)
end)

-- The buffer getQuads points into moves when the atlas grows (a batch node given
-- more sprites than its capacity): the value taken before is dead, the new one reads
-- the grown buffer, and the batch still draws.
case('the quads taken before the atlas grows die with the old buffer', function()
  local tex = atlas(1):getTexture()
  local scene = CCScene:create()
  local batch = CCSpriteBatchNode:createWithTexture(tex, 1)
  scene:addChild(batch)
  runScene(scene)
  local atlasOfBatch = batch:getTextureAtlas()
  local quads = atlasOfBatch:getQuads()
  local vertex = quads.tl.vertices
  eq(1, atlasOfBatch:getCapacity())
  for _ = 1, 4 do batch:addChild(CCSprite:createWithTexture(tex)) end
  ok(atlasOfBatch:getCapacity() > 1, 'the atlas grew')
  collectgarbage()
  raises(fielderror('tl'), function() return quads.tl end)
  raises(fielderror('x'), function() return vertex.x end)
  T.step(1)
  local fresh = atlasOfBatch:getQuads()
  fresh.tl.vertices.x = 2
  eq(2, atlasOfBatch:getQuads().tl.vertices.x)
  T.step(1)
end)

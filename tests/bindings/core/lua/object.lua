-- The reference-counted root: counting, comparing, copying, autorelease, and what a
-- destroyed object's value does.

case('retain and release move the count by one', function()
  local o = T.object()
  local n = o:retainCount()
  o:retain()
  eq(n + 1, o:retainCount())
  eq(false, o:isSingleReference())
  o:release()
  eq(n, o:retainCount())
  eq(n == 1, o:isSingleReference())
end)

case('isEqual is identity for a plain object; nil is not equal', function()
  local a, b = T.object(), T.object()
  eq(true, a:isEqual(a))
  eq(false, a:isEqual(b))
  eq(false, a:isEqual(nil))
end)

case('copy of a class that does not copy is nil; autorelease gives the same value', function()
  local o = T.object()
  eq(nil, o:copy())
  o:retain()
  ok(rawequal(o, o:autorelease()), 'autorelease returns self')
end)

case('every function refuses an extra argument with its own text', function()
  local o = T.object()
  local rows = { 'release', 'retain', 'isSingleReference', 'retainCount', 'copy', 'autorelease' }
  for _, name in ipairs(rows) do
    raisesexactly(ferror(name, 2, 'number', '[no object]'), o[name], o, 1)
  end
  raisesexactly(ferror('isEqual', 3, 'number', '[no object]'), o.isEqual, o, o, 1)
  raisesexactly(ferror('isEqual', 2, 'number', 'const CCObject'), o.isEqual, o, 1)
end)

case('a destroyed object keeps its value, whose calls raise the self error', function()
  local o = T.object()
  T.step()
  for _, name in ipairs({ 'release', 'retain', 'retainCount', 'isEqual', 'copy', 'autorelease' }) do
    if name == 'isEqual' then
      raisesexactly(selferror(name), o.isEqual, o, o)
    else
      raisesexactly(selferror(name), o[name], o)
    end
  end
end)

case('a value record casts only to its own type; an object of a class not named in the table is judged by its own class', function()
  raises('tolua.cast: a ccColor3B is no ccColor4F', tolua.cast, ccc3(1, 2, 3), 'ccColor4F')
  raises('tolua.cast: a CCPoint is no CCRect', tolua.cast, CCPointMake(1, 2), 'CCRect')
  raises('tolua.cast: a CCPoint is no CCNode', tolua.cast, CCPointMake(1, 2), 'CCNode')
  local p = CCPointMake(1, 2)
  ok(rawequal(p, tolua.cast(p, 'CCPoint')), 'a record to its own type')
  eq(0, tolua.cast(T.const('CCPoint'), 'CCPoint').x, 'its read-only name to its writable one')
  local a = CCArray:create()
  a:addObject(CCInteger:create(5))
  local held = a:objectAtIndex(0)
  raises('tolua.cast: a CCInteger is no CCSprite', tolua.cast, held, 'CCSprite')
  raises('tolua.cast: a CCInteger is no CCNode', tolua.cast, tolua.cast(held, 'CCObject'), 'CCNode')
  eq(5, tolua.cast(held, 'CCInteger'):getValue())
  raises('tolua.cast: a CCObject is no CCNode', tolua.cast, T.object(), 'CCNode')
end)

case('copy of a copying class is a new object typed CCObject, the caller releasing it', function()
  local s = CCString:create('text')
  local c = s:copy()
  eq('CCObject', tolua.type(c))
  ok(not rawequal(s, c), 'a new object')
  eq('text', tolua.cast(c, 'CCString'):getCString())
  eq(1, c:retainCount())
  c:release()
  raisesexactly(selferror('retainCount'), c.retainCount, c)
end)

-- What a script gives back: only the references it holds itself (its new's, a copy's,
-- its retains). The engine's references stay the engine's.
dofile(debug.getinfo(1, 'S').source:match('^@(.*/)') .. 'lib/classes.lua')

local function refused(fn, v)
  return raises(fn .. ': the script holds no reference of its own to this ' .. tolua.type(v), v[fn], v)
end

local function rawImage()
  local img = CCImage()
  local bytes = string.rep('\255\0\0\255', 4)
  assert(img:initWithImageData(bytes, #bytes, CCImage.kFmtRawData, 2, 2, 8))
  return img
end

case('a release or autorelease past the script\'s own references is refused and changes nothing', function()
  local scene = CCScene:create()
  local child = CCSprite:create()
  scene:addChild(child)
  runScene(scene)
  local rows = {
    { 'an autoreleased object', CCNode:create() },
    { 'a child the tree holds', child },
    { 'the running scene', scene },
    { 'the shared animation cache', CCAnimationCache:sharedAnimationCache() },
    { 'the shared frame cache', CCSpriteFrameCache:sharedSpriteFrameCache() },
    { 'the shared notification centre', CCNotificationCenter:sharedNotificationCenter() },
    { 'the director', CCDirector:sharedDirector() },
  }
  for _, row in ipairs(rows) do
    local v = row[2]
    local n = v:retainCount()
    refused('release', v)
    refused('autorelease', v)
    eq(n, v:retainCount(), row[1])
  end
  -- A retain gives the script one reference to give back, once.
  child:retain()
  child:release()
  refused('release', child)
  T.step(2)
  T.gc()
  T.step(1)
  eq(true, child:isRunning())
  eq(1, child:retainCount())
  raisesexactly(selferror('retainCount'), rows[1][2].retainCount, rows[1][2]) -- the pool let it go
  for i = 2, #rows do ok(rows[i][2]:retainCount() >= 1, rows[i][1]) end
end)

case('the script gives back its new, its copies and its retains, each once', function()
  local made = CCNodeRGBA:new()
  made:retain()
  eq(2, made:retainCount())
  made:release()
  eq(1, made:retainCount())
  made:release() -- the new's reference: the object goes, its value raises
  raisesexactly(selferror('getTag'), made.getTag, made)
  raisesexactly(selferror('release'), made.release, made)
  local copy = CCArray:create():copy()
  copy:autorelease() -- the copy's reference goes to the pool
  refused('release', copy)
  T.step(1)
  raisesexactly(selferror('retainCount'), copy.retainCount, copy)
  local kept = CCNode:create()
  kept:retain()
  kept:autorelease() -- the retain goes to the pool, the pool's own stays
  refused('autorelease', kept)
  T.step(1)
  raisesexactly(selferror('getTag'), kept.getTag, kept)
end)

case('a texture the script made and handed to a sprite stays while the sprite holds it', function()
  local tex = CCTextureCache:sharedTextureCache():addUIImage(rawImage(), nil)
  local scene = CCScene:create()
  local sprite = CCSprite:createWithTexture(tex)
  sprite:setPosition(ccp(T.width / 2, T.height / 2))
  sprite:setScale(8)
  scene:addChild(sprite)
  tex:release() -- the script's own reference
  refused('release', tex)
  runScene(scene)
  T.gc()
  T.step(1)
  ok(rawequal(tex, sprite:getTexture()), 'the same texture')
  eq(2, tex:getPixelsWide())
  local r, g, b = T.pixel(T.width / 2, T.height / 2)
  eq(255, r) eq(0, g)
end)

case('delete refuses an object only the engine holds', function()
  local rows = { CCComponent:create(), CCLayerRGBA:create(), CCScale9Sprite:create() }
  for _, v in ipairs(rows) do
    raises('delete: the script holds no reference of its own to this ' .. tolua.type(v), v.delete, v)
    eq(1, v:retainCount())
  end
  T.step(1) -- the pool lets them go
  for _, v in ipairs(rows) do raisesexactly(selferror('retainCount'), v.retainCount, v) end
end)

case('what a script makes and lets go is freed by the collector or the engine, whichever holds it last', function()
  local parent = CCNode:create()
  parent:retain()
  parent:addChild(CCNodeRGBA:new(), 0, 41)
  do
    local kept = CCNodeRGBA:new()
    kept:retain()
    parent:addChild(kept, 0, 42)
  end
  for _ = 1, 3 do
    CCLayerRGBA:new()
    ccV3F_C4B_T2F_Quad:new() -- values too
    ccQuad3:new()
    CCPoint:new()
    CCNodeRGBA:new():retain() -- a retain keeps its value until the state closes
    CCArray:create():copy()
    CCSet:create():copy()
    local a = CCArray:createWithObject(CCNode:create())
    a:removeLastObject(false) -- the array's reference is the script's now
  end
  T.gc()
  T.step(1)
  eq(1, parent:getChildByTag(41):retainCount(), 'the collector gave the new\'s reference back')
  local again = parent:getChildByTag(42)
  eq(3, again:retainCount(), 'a retained value is not collected')
  again:release()
  again:release()
  refused('release', again)
  eq(1, again:retainCount())
  parent:release()
  local gone = setmetatable({ CCPoint:new(), ccQuad3:new() }, { __mode = 'v' })
  T.gc()
  eq(nil, next(gone), 'values made with new are collected')
end)

case('a purged shared cache or centre leaves the script a dead value; the getter makes a new one', function()
  local rows = {
    { CCAnimationCache, 'sharedAnimationCache', 'purgeSharedAnimationCache', 'animationByName', 'rz' },
    { CCSpriteFrameCache, 'sharedSpriteFrameCache', 'purgeSharedSpriteFrameCache', 'spriteFrameByName', 'rz' },
    { CCNotificationCenter, 'sharedNotificationCenter', 'purgeNotificationCenter', 'getObserverHandlerByName', 'rz' },
  }
  for _, row in ipairs(rows) do
    local class, shared, purge, method, arg = unpack(row)
    for _, retained in ipairs({ false, true }) do
      local old = class[shared](class)
      if retained then old:retain() end
      class[purge](class)
      raisesexactly(selferror(method), old[method], old, arg)
      raisesexactly(selferror('release'), old.release, old)
      local fresh = class[shared](class)
      ok(not rawequal(old, fresh), purge)
      fresh[method](fresh, arg)
      T.gc()
      T.step(1)
      ok(rawequal(fresh, class[shared](class)), shared)
    end
  end
end)

case('a cast to a name no module registered as a class is a Lua error naming it', function()
  local sprite = CCSprite:create()
  each({ 'CCsprite', 'std::vector<CCPoint>', '', 'std::vector<CCPoint*>', 'Tile', 'CCGridBase' }, function(name)
    raises("tolua.cast: '" .. name .. "' is no bound class", tolua.cast, sprite, name)
  end)
  ok(rawequal(sprite, tolua.cast(sprite, 'CCSprite')), 'a registered name still casts')
end)

case('a cast of an engine object to a class it is not is a Lua error; to its own and its bases it passes', function()
  local sprite = CCSprite:create()
  each({ 'CCApplication', 'CCLabelTTF', 'CCSpriteBatchNode', 'CCPoint', 'CCRGBAProtocol' }, function(name)
    raises('tolua.cast: a CCSprite is no ' .. name, tolua.cast, sprite, name)
  end)
  local holder = CCNode:create()
  holder:addChild(sprite)
  local child = holder:getChildren():objectAtIndex(0)
  ok(rawequal(sprite, tolua.cast(child, 'CCSprite')), 'down to its own class')
  ok(rawequal(sprite, tolua.cast(sprite, 'CCNode')), 'up to a base')
  ok(rawequal(sprite, tolua.cast(sprite, 'CCSprite')), 'back')
end)

case('what new makes goes back when Lua collects its value, but a delegate lives until its delete', function()
  local function count()
    local n = 0
    for _ in pairs(ownedNow()) do n = n + 1 end
    return n
  end
  -- The framework's script API keeps the run time's own rule: what its new makes is the
  -- script's to delete.
  local kFramework = {}
  for name in ([[CVxUtil MEM_INFO SALT_KEY_INFO VxVector VxPoint VxSize VxRect VxEvtArgs VxEvtFunc CNetMgr
      CVariableSystem CReflectSystem VxReflectEvtArgs CRelayEvent CEnvRoot CVxDirUtils VxEvent Args CVxFilePack
      IHttpBufferReader IVxHttp Response Request DownloadInfo CEngineDelegate CUMengAgent CTalkingDataAgent
      VxHostHelperAction KFDBInfoFinderImpl FILE_STRUCT CMd5]]):gmatch('%S+') do
    kFramework[name] = true
  end
  -- The engine keeps a delegate by pointer without retaining it: the script's new is
  -- what keeps it, so collecting its value leaves it alone and delete gives it back.
  local kUntilDelete = { CCTextFieldDelegateProxy = true, CCBAnimationManagerDelegateProxy = true }
  local names = {}
  for name, class in pairs(_G) do
    if type(class) == 'table' and not kFramework[name] and type(rawget(class, 'new')) == 'function' then
      names[#names + 1] = name
    end
  end
  table.sort(names)
  local made, kept, madeNames = 0, {}, {}
  T.gc()
  local before = count()
  for _, name in ipairs(names) do
    local known = ownedNow()
    local okNew, value = pcall(_G[name].new, _G[name])
    if okNew and value ~= nil then
      made, madeNames[name] = made + 1, true
      local fresh = ownedSince(known)
      local address = #fresh == 1 and fresh[1] or nil
      local collected = setmetatable({ value }, { __mode = 'v' })
      value = nil
      T.gc()
      T.step(1)
      if kUntilDelete[name] then
        ok(collected[1] == nil, name .. ': its value was collected')
        eq(before + 1, count(), name .. ': survives the collection of its value')
        ok(address ~= nil and ownedNow()[address], name .. ': still the script\'s own')
        T.push(address, name):delete()
        eq(before, count(), name .. ': delete gives it back')
      elseif count() ~= before then
        kept[#kept + 1] = name
        before = count()
      end
    end
  end
  ok(made > 40 and madeNames.CCTextFieldDelegateProxy and madeNames.CCBAnimationManagerDelegateProxy, made .. ' classes made')
  eq('', table.concat(kept, ' '), 'classes whose new outlives its value')
end)

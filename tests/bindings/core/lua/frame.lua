-- The shape every bound function shares: check order, error texts, the class tables'
-- calls and base lookup, and one Lua value per engine object.

case('checks run self first, then each argument, then the end', function()
  local o = T.object()
  local rows = {
    { ferror('isEqual', 2, 'number', 'const CCObject'), pack(nil, 1, 2) },
    { selferror('isEqual'), pack(nil, o) },
    { ferror('isEqual', 1, 'class CCObject', 'CCObject'), pack(CCObject, o) },
    { ferror('isEqual', 1, 'table', 'CCObject'), pack({}, o) },
    { ferror('isEqual', 2, 'boolean', 'const CCObject'), pack(o, true, 2) },
    { ferror('isEqual', 3, 'number', '[no object]'), pack(o, o, 2) },
    { ferror('isEqual', 3, 'nil', '[no object]'), pack(o, o, nil) },
  }
  for _, row in ipairs(rows) do
    raisesexactly(row[1], o.isEqual, unpack(row[2], 1, row[2].n))
  end
end)

case('a dot call misses self and reports argument 1', function()
  raisesexactly(ferror('retain', 1, '[no object]', 'CCObject'), T.object().retain)
end)

case('a table holding an object in .c_instance passes as that object', function()
  local o = T.object()
  local n = o:retainCount()
  eq(n, CCObject.retainCount({ ['.c_instance'] = o }))
  ok(o:isEqual({ ['.c_instance'] = o }), 'the table stands for the object')
end)

case('one Lua value per engine object', function()
  local o = T.object()
  o:retain() -- the pool releases the second entry
  ok(rawequal(o, o:autorelease()), 'the same value comes back')
end)

case('a class table without .call is not callable', function()
  raisesexactly('Attempt to call a non-callable object.', CCObject)
  raisesexactly('Attempt to call a non-callable object.', CCNode)
end)

case('calling a class table passes on every result of its .call', function()
  local t = setmetatable({}, getmetatable(CCObject))
  rawset(t, '.call', function(self, a, b) return a, b, 3 end)
  local res = pack(t(1, 2))
  eq(3, res.n) eq(1, res[1]) eq(2, res[2]) eq(3, res[3])
end)

case('a Lua-owned engine object the engine destroys leaves no collection entry', function()
  local owned = debug.getregistry().tolua_gc
  local function entries()
    local n = 0
    for _ in pairs(owned) do n = n + 1 end
    return n
  end
  local before = entries()
  local node = CCNodeRGBA:new_local()
  eq(before + 1, entries())
  node:release()
  raisesexactly(selferror('getTag'), node.getTag, node)
  eq(before, entries())
end)

case('one value per object, upgraded to the most derived type pushed', function()
  local sprite = CCSprite:create()
  local parent = CCNode:create()
  parent:addChild(sprite)
  local child = parent:getChildren():objectAtIndex(0)
  ok(rawequal(sprite, child), 'the child is the sprite value')
  eq('CCSprite', tolua.type(child))
  -- An object first pushed under a base (the render texture's own sprite, as an array
  -- element) takes its class's type in place when cast to it.
  local rt = CCRenderTexture:create(4, 4)
  local fresh = rt:getChildren():objectAtIndex(0)
  eq('CCObject', tolua.type(fresh))
  local same = tolua.cast(fresh, 'CCSprite')
  eq('CCSprite', tolua.type(fresh))
  ok(rawequal(fresh, same), 'cast keeps the value')
end)

case('each pass of a Lua function stores it under a new handler id', function()
  local registry = debug.getregistry().toluafix_refid_function_mapping
  local node = CCNode:create()
  local f = function() end
  local ids = {}
  for i = 1, 2 do
    node:registerScriptHandler(f)
    local newest = 0
    for id in pairs(registry) do if id > newest then newest = id end end
    ids[i] = newest
    ok(registry[newest] == f, 'the function is stored')
  end
  ok(ids[2] > ids[1], 'a new id each time')
  raisesexactly(ferror('registerScriptHandler', 2, 'nil', 'value'), node.registerScriptHandler, node, nil)
  raisesexactly(ferror('registerScriptHandler', 2, 'number', '[not function]'), node.registerScriptHandler, node, 1)
end)

case('class tables find methods in their bases; statics check their own class table', function()
  ok(rawget(CCObject, 'retain') ~= nil and rawget(CCArray, 'retain') == nil, 'retain lives in CCObject only')
  eq(CCObject.retain, CCSprite.retain)
  eq(CCNode.getTag, CCSprite.getTag)
  -- what a derived table reaches of its base is the base's function, whose class
  -- check wants the base's table
  local derivedCreate = setmetatable({}, { __index = CCSprite }).create
  eq(CCSprite.create, derivedCreate)
  raisesexactly(ferror('create', 1, 'class CCNode', 'CCSprite'), CCSprite.create, CCNode)
end)

case('a static a derived table only reaches through its base fails the base\'s class check', function()
  local rows = {
    { 'CCLabelTTF', 'createWithTexture', 'CCSprite' },
    { 'CCLabelTTF', 'createWithSpriteFrame', 'CCSprite' },
    { 'CCLabelBMFont', 'createWithTexture', 'CCSpriteBatchNode' },
  }
  for _, row in ipairs(rows) do
    local class, name, base = _G[row[1]], row[2], row[3]
    ok(rawget(class, name) == nil, row[1] .. ' registers no ' .. name)
    eq(_G[base][name], class[name], row[1] .. '.' .. name)
    raisesexactly(ferror(name, 1, 'class ' .. row[1], base), class[name], class)
  end
end)

case('an object passes the checks of its bases and their const names, no others', function()
  local sprite, points = CCSprite:create(), CCPointArray:create(1)
  local passes = {
    { CCNodeRGBA.getOpacity, sprite }, { CCNode.getTag, sprite }, { CCObject.retainCount, sprite },
    { CCObject.isEqual, sprite, sprite }, { CCObject.retainCount, points }, { CCObject.isEqual, sprite, points },
  }
  for i, row in ipairs(passes) do
    ok(pcall(row[1], unpack(row, 2)), 'row ' .. i .. ' passes')
  end
  raisesexactly(ferror('getTag', 1, 'CCPointArray', 'CCNode'), CCNode.getTag, points)
  raisesexactly(ferror('getOpacity', 1, 'CCNode', 'CCNodeRGBA'), CCNodeRGBA.getOpacity, CCNode:create())
end)

case('field and array accessors take a self of their own type only', function()
  local getR = getmetatable(ccc3(1, 2, 3))['.get'].r
  local setR = getmetatable(ccc3(1, 2, 3))['.set'].r
  eq(1, getR(ccc3(1, 2, 3)))
  local rows = { ccp(0, 0), CCSize(), T.object(), CCObject, 5 }
  for _, other in ipairs(rows) do
    raisesexactly(fielderror('r'), getR, other)
    raisesexactly(fielderror('r'), setR, other, 1)
  end
  local m = tolua.cast(ccV3F_C4B_T2F_Quad(), 'kmMat4')
  local index = getmetatable(m.mat).__index
  raisesexactly("invalid 'self' in accessing array", index, 5, 1)
  raisesexactly("invalid 'self' in accessing array", index, {}, 1)
end)

case('overloads run newest first; the oldest reports a call none takes', function()
  local node, child = CCNode:create(), CCNode:create()
  node:setPosition(ccp(3, 4))
  eq(3, node:getPositionX())
  node:setPosition('5', 6)
  eq(5, node:getPositionX())
  raisesexactly(ferror('setPosition', 2, 'nil', 'number'), node.setPosition, node, nil)
  raisesexactly(ferror('addChild', 3, 'number', '[no object]'), node.addChild, node, child, 1, 2, 3)
  node:addChild(child, 1, 2)
  ok(rawequal(child, node:getChildByTag(2)), 'the three-argument form ran')
end)

case('explicit nil is a value: refused where a number is optional, false for a boolean', function()
  local p = ccp(1, 1)
  raisesexactly(ferror('ccDrawCircle', 6, 'nil', 'number'), ccDrawCircle, p, 1, 0, 4, false, nil)
  local a = CCArray:create()
  local kept = CCString:create('kept')
  a:addObject(kept)
  local n = kept:retainCount()
  a:removeLastObject(nil) -- nil is false: the array does not release it
  eq(n, kept:retainCount())
  kept:release()
  raisesexactly(ferror('ccc3', 1, 'boolean', 'number'), ccc3, true, 1, 1)
  eq(12, ccc3('12', 0, 0).r)
end)

case('a null self is reported before arguments are converted: no function is stored', function()
  local registry = debug.getregistry().toluafix_refid_function_mapping
  local function count()
    local n = 0
    for _ in pairs(registry) do n = n + 1 end
    return n
  end
  local before = count()
  raisesexactly(selferror('registerScriptHandler'), CCNode.registerScriptHandler, nil, function() end)
  eq(before, count())
end)

case('value results are copies Lua owns', function()
  local view = CCEGLView:sharedOpenGLView()
  local s = view:getVisibleSize()
  eq('CCSize', tolua.type(s))
  s.width = 99
  eq(T.width, view:getVisibleSize().width)
  local gone = setmetatable({ view:getVisibleSize() }, { __mode = 'v' })
  T.gc()
  eq(nil, gone[1])
end)

case('new survives collection, new_local is collected; delete twice is a self error', function()
  local gone = setmetatable({}, { __mode = 'v' })
  local made = CCNodeRGBA:new()
  gone[1], gone[2] = CCNodeRGBA:new_local(), made
  T.gc()
  eq(nil, gone[1])
  ok(gone[2] ~= nil, 'new is still referenced')
  made:delete()
  raisesexactly(selferror('delete'), made.delete, made)
  raisesexactly(selferror('getTag'), made.getTag, made)
end)

case('the value of a base part of an object dies with the object', function()
  local node = CCNodeRGBA:create()
  local part = node.__CCRGBAProtocol__
  part:setOpacity(300)
  eq(44, node:getOpacity())
  ok(rawequal(part, node.__CCRGBAProtocol__), 'one value for the part')
  T.step()
  raisesexactly(selferror('getOpacity'), part.getOpacity, part)
  raisesexactly(selferror('setColor'), part.setColor, part, ccc3(1, 2, 3))
end)

case('collecting a Lua-owned engine object releases only Lua\'s reference', function()
  local parent = CCNode:create()
  parent:retain()
  do
    local child = CCNodeRGBA:new_local()
    child:setTag(77)
    parent:addChild(child)
  end
  T.gc()
  local again = parent:getChildByTag(77)
  ok(again ~= nil, 'the engine still holds the child')
  eq(77, again:getTag())
  eq(1, again:retainCount())
  parent:release()
end)

case('member lookup on a value: its peer first, its class, its bases, its variables', function()
  local node = CCNode:create()
  local sprite = CCSprite:create()
  eq(CCNode.getTag, node.getTag) eq(CCNode.getTag, sprite.getTag)
  node:setTag(3)
  -- A field a script stores on the value shadows the class's function of that name,
  -- and the value reads the class again once the field is gone.
  node.getTag = function() return 'own' end
  node.extra = 5
  eq('own', node:getTag()) eq(5, node.extra)
  tolua.setpeer(node, nil)
  eq(3, node:getTag()) eq(nil, node.extra)
  -- The class tables are read on every lookup: a function replaced there is seen at once.
  local original = CCNode.getTag
  CCNode.getTag = function() return 'replaced' end
  local seen, seenBySprite = node:getTag(), sprite:getTag()
  CCNode.getTag = original
  eq('replaced', seen) eq('replaced', seenBySprite)
  eq(3, node:getTag())
  -- A function a script adds to a base between the value's class and the root is found
  -- from then on, and no longer once it is gone.
  CCNodeRGBA.midLevel = function() return 'mid' end
  local mid = sprite:midLevel()
  CCNodeRGBA.midLevel = nil
  eq('mid', mid) eq(nil, sprite.midLevel) eq(nil, rawget(CCNodeRGBA, 'midLevel'))
  -- A game extends a class the way it writes its own: the function lands in that class's
  -- table, not in a base's, and values of the class and of classes below it find it.
  function CCSprite:gameTint() return self:getTag() + 1 end
  sprite:setTag(41)
  eq(42, sprite:gameTint()) eq(nil, rawget(CCNode, 'gameTint')) eq(nil, node.gameTint)
  eq(42, tolua.cast(sprite, 'CCSprite'):gameTint())
  CCSprite.gameTint = nil
  -- Variables read through their getters, also a base's; names that are no member read
  -- nil, numbers too.
  local p = CCPoint(1, 2)
  eq(1, p.x) eq(2, p.y)
  eq('CCRGBAProtocol', tolua.type(sprite.__CCRGBAProtocol__))
  eq(nil, node.noSuchMember) eq(nil, node['1']) eq(nil, node[1])
  -- A value whose object is gone still finds its functions, which raise the self error.
  local gone = CCNodeRGBA:new_local()
  gone:release()
  eq(CCNode.getTag, gone.getTag)
  raisesexactly(selferror('getTag'), gone.getTag, gone)
end)

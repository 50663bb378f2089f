-- Arrays, dictionaries and strings: results pushed by id under the declared type, the
-- two key forms of the dictionary, defaults, indexes checked against the count, and
-- the arrays engine objects keep, which scripts read but never change.
dofile(debug.getinfo(1, 'S').source:match('^@(.*/)') .. 'lib/classes.lua')

local function strings(...)
  local a = CCArray:create()
  for _, s in ipairs({ ... }) do a:addObject(CCString:create(s)) end
  return a
end

case('array queries; results typed CCObject; a missing object is 4294967295', function()
  -- the copy's strings are new objects, never pushed before
  local a = CCArray:createWithArray(strings('a', 'b', 'c'))
  eq(3, a:count())
  ok(a:capacity() >= 3, 'capacity')
  local first = a:objectAtIndex(0)
  eq('CCObject', tolua.type(first))
  eq('a', tolua.cast(first, 'CCString'):getCString())
  eq(0, a:indexOfObject(first))
  eq(4294967295, a:indexOfObject(CCString:create('x')))
  eq(true, a:containsObject(first))
  ok(rawequal(first, a:objectAtIndex(0)), 'one value per object')
  eq('c', tolua.cast(a:lastObject(), 'CCString'):getCString())
  eq(nil, CCArray:create():lastObject())
  eq(nil, CCArray:create():randomObject())
  eq(true, a:isEqualToArray(CCArray:createWithArray(a)))
  eq(1, CCArray:createWithObject(first):count())
  eq(0, CCArray:createWithCapacity(-1):count())
  local none = CCArray:createWithContentsOfFile(T.dir .. 'missing.plist')
  ok(none == nil or none:count() == 0, 'nothing read')
end)

case('array changes with their release defaults', function()
  local a = strings('a', 'b', 'c')
  local kept = a:objectAtIndex(2)
  local n = kept:retainCount()
  a:removeLastObject(false)
  eq(n, kept:retainCount())
  a:addObject(kept)
  kept:release()
  a:removeObject(kept)
  eq(2, a:count())
  a:insertObject(CCString:create('z'), 0)
  a:exchangeObjectAtIndex(0, 2)
  a:reverseObjects()
  a:replaceObjectAtIndex(0, CCString:create('r'))
  a:fastRemoveObjectAtIndex(1)
  a:removeObjectAtIndex(0)
  a:reduceMemoryFootprint()
  eq(1, a:count())
  a:addObjectsFromArray(strings('p', 'q'))
  a:removeObjectsInArray(a)
  a:removeAllObjects()
  eq(0, a:count())
end)

case('indexes past the count are Lua errors', function()
  local a = strings('a')
  local rows = {
    { 'objectAtIndex', 2, pack(1) }, { 'objectAtIndex', 2, pack(-1 + 2^32) },
    { 'insertObject', 3, pack(CCString:create('x'), 2) }, { 'removeObjectAtIndex', 2, pack(1) },
    { 'fastRemoveObjectAtIndex', 2, pack(5) }, { 'exchangeObjectAtIndex', 3, pack(0, 1) },
    { 'replaceObjectAtIndex', 2, pack(1, CCString:create('x')) },
  }
  for _, row in ipairs(rows) do
    raisesexactly(ferror(row[1], row[2], 'number', 'index within the array'),
                  a[row[1]], a, unpack(row[3], 1, row[3].n))
  end
  eq(1, a:count())
  ok(rawequal(a:objectAtIndex(0), a:objectAtIndex(-1)), 'an unsigned index takes -1 as 0')
  raisesexactly(ferror('objectAtIndex', 3, 'number', '[no object]'), a.objectAtIndex, a, 0, 1)
end)

case('dictionary keys: text form answers the key too; numeric strings take the integer form', function()
  local d, byInt = CCDictionary:create()
  eq(nil, d:allKeys())
  local v = CCString:create('v')
  eq('k', d:setObject(v, 'k'))
  eq(0, pack(CCDictionary:create():setObject(v, 12)).n)
  local res = pack(d:objectForKey('k'))
  eq(2, res.n) ok(rawequal(v, res[1]), 'same value') eq('k', res[2])
  eq(1, pack(d:objectForKey(12)).n)
  byInt = CCDictionary:create()
  byInt:setObject(v, 12)
  ok(rawequal(v, byInt:objectForKey('12')), 'the string 12 is the integer key 12')
  eq(1, pack(byInt:objectForKey('12')).n)
  eq(nil, d:objectForKey('nothing'))
  local s, key = d:valueForKey('k')
  ok(rawequal(v, s), 'the stored string') eq('k', key)
  local empty, absent = d:valueForKey('absent')
  eq('const CCString', tolua.type(empty)) eq('', empty:getCString()) eq('absent', absent)
  eq(1, pack(byInt:valueForKey(12)).n)
  d:setObject(v, 'k2')
  eq(2, d:count())
  eq(2, d:allKeys():count())
  eq(2, d:allKeysForObject(v):count())
  eq(2, CCDictionary:createWithDictionary(d):count())
  eq('k', d:removeObjectForKey('k'))
  byInt:removeObjectForKey(12)
  eq(0, byInt:count())
  local none = CCDictionary:createWithContentsOfFile(T.dir .. 'missing.plist')
  ok(none == nil or none:count() == 0, 'nothing read')
  raisesexactly(ferror('objectForKey', 2, 'table', 'string'), d.objectForKey, d, {})
end)

case('strings', function()
  local s = CCString:create('42.5')
  eq(42, s:intValue()) eq(42, s:uintValue()) eq(42.5, s:floatValue()) eq(42.5, s:doubleValue())
  eq(4, s:length()) eq(true, s:boolValue())
  for _, row in ipairs({ { '', false }, { '0', false }, { 'false', false }, { 'no', true } }) do
    eq(row[2], CCString:create(row[1]):boolValue(), row[1])
  end
  eq('', CCString:create(nil):getCString())
  eq(0, s:compare('42.5'))
  ok(s:compare('5') < 0, 'byte-wise')
  raisesexactly(ferror('compare', 2, 'nil', 'string'), s.compare, s, nil)
  eq(true, s:isEqual(CCString:create('42.5')))
  eq('ab', CCString:createWithData('abcd', 2):getCString())
  raisesexactly(ferror('createWithData', 3, 'number', 'length within the data'), CCString.createWithData,
                CCString, 'ab', 3)
  eq(nil, CCString:createWithData(nil, 3))
  local f = io.open(T.dir .. 'text.txt', 'w') f:write('file text') f:close()
  eq('file text', CCString:createWithContentsOfFile(T.dir .. 'text.txt'):getCString())
end)

case('class tables find what they lack in their bases', function()
  ok(CCArray.retain ~= nil, 'CCArray.retain')
  eq(CCObject.retain, CCArray.retain)
  eq(CCObject.release, CCString.release)
  eq(nil, CCArray.noSuchMember)
  raisesexactly(ferror('create', 1, 'class CCDictionary', 'CCArray'), CCArray.create, CCDictionary)
end)

case('a capacity beyond what an array can allocate is refused', function()
  ok(CCArray:createWithCapacity(64):capacity() >= 64, 'a usual capacity')
  for _, n in ipairs({ 2^20 + 1, 2^32 }) do
    raisesexactly(ferror('createWithCapacity', 2, 'number', 'capacity up to 1048576'), CCArray.createWithCapacity,
                  CCArray, n)
  end
end)

-- Every call that changes an array, with its arguments (self first) given the array,
-- an object and a node; a scheduler stands for what is no node.
local function changes(other, node)
  return {
    { 'addObject', other }, { 'addObjectsFromArray', CCArray:createWithObject(other) },
    { 'insertObject', other, 0 }, { 'removeLastObject' }, { 'removeObject', node },
    { 'removeObjectAtIndex', 0 }, { 'removeObjectsInArray', CCArray:createWithObject(node) },
    { 'removeAllObjects' }, { 'fastRemoveObject', node }, { 'fastRemoveObjectAtIndex', 0 },
    { 'exchangeObject', node, node }, { 'exchangeObjectAtIndex', 0, 0 }, { 'reverseObjects' },
    { 'reduceMemoryFootprint' }, { 'replaceObjectAtIndex', 0, other },
  }
end

case('an array an engine object keeps in order is read, never changed: children, descendants', function()
  local plist, png = Sheet.write(T.dir, 'kept')
  CCSpriteFrameCache:sharedSpriteFrameCache():addSpriteFramesWithFile(plist)
  local scene = CCScene:create()
  runScene(scene)
  local batch = CCSpriteBatchNode:create(png)
  scene:addChild(batch)
  local sprite = CCSprite:createWithSpriteFrameName('red.png')
  batch:addChild(sprite)
  local other = CCDirector:sharedDirector():getScheduler()
  local kept = {
    { scene:getChildren(), batch, "a node's children (change them with addChild, removeChild and reorderChild)" },
    { batch:getChildren(), sprite, "a node's children (change them with addChild, removeChild and reorderChild)" },
    { batch:getDescendants(), sprite, "a batch node's descendants (they follow its children: addChild, removeChild)" },
  }
  each(kept, function(row)
    local array, member, keeper = row[1], row[2], row[3]
    local count = array:count()
    for _, call in ipairs(changes(other, member)) do
      raisesexactly(call[1] .. ': the array is ' .. keeper, array[call[1]], array, unpack(call, 2))
    end
    eq(count, array:count())
    ok(rawequal(member, array:objectAtIndex(0)), 'unchanged')
  end)
  kept = nil
  T.gc()
  T.step(2)
  ok(rawequal(scene, batch:getParent()), 'the tree as it was')
  ok(rawequal(sprite, batch:getChildren():objectAtIndex(0)), 'one value per array and object')
  ok(rawequal(scene:getChildren(), scene:getChildren()), 'the same array each time')
  local copy = CCArray:create()
  copy:addObjectsFromArray(scene:getChildren())
  copy:removeAllObjects()
  eq(0, copy:count()) eq(1, scene:getChildrenCount())
end)

case("an animation's frames and a toggle's sub-items stay the script's to change, with members of their kind", function()
  local plist = Sheet.write(T.dir, 'members')
  local frames = CCSpriteFrameCache:sharedSpriteFrameCache()
  frames:addSpriteFramesWithFile(plist)
  local scene = CCScene:create()
  runScene(scene)
  local function frame()
    local f = CCAnimationFrame:new()
    f:initWithSpriteFrame(frames:spriteFrameByName('red.png'), 1, nil)
    f:autorelease()
    return f
  end
  local function item() return CCMenuItemFont:create('i') end
  -- The arrays given to setFrames and setSubItems are kept as they are.
  local animation = CCAnimation:create(CCArray:createWithObject(frame()), 0.1, 1)
  animation:retain()
  local mine = CCArray:createWithObject(frame())
  animation:setFrames(mine)
  ok(rawequal(mine, animation:getFrames()), "the animation keeps the script's array")
  local first = item()
  local toggle = CCMenuItemToggle:create(first)
  scene:addChild(toggle)
  local items = CCArray:createWithObject(first)
  toggle:setSubItems(items)
  ok(rawequal(items, toggle:getSubItems()), "the toggle keeps the script's array")
  local other = CCDirector:sharedDirector():getScheduler()
  each({
    { mine, frame, "an animation's frames (animation frames only)" },
    { items, item, "a toggle's sub-items (menu items only, none showing the toggle)" },
  }, function(row)
    local array, member, keeper = row[1], row[2], row[3]
    -- What is no member is refused, by every call that puts something in.
    each({ { 'addObject', other }, { 'addObjectsFromArray', CCArray:createWithObject(other) },
           { 'insertObject', other, 0 }, { 'replaceObjectAtIndex', 0, other } },
      function(call)
        raisesexactly(call[1] .. ': the array is ' .. keeper, array[call[1]], array, unpack(call, 2))
      end)
    eq(1, array:count())
    -- Members go in and out.
    array:addObject(member())
    array:insertObject(member(), 0)
    array:replaceObjectAtIndex(1, member())
    array:addObjectsFromArray(CCArray:createWithObject(member()))
    eq(4, array:count())
    array:exchangeObjectAtIndex(0, 3)
    array:removeObjectAtIndex(3)
    array:reverseObjects()
    eq(3, array:count())
  end)
  eq(3, animation:getFrames():count())
  -- Nor the toggle itself, or a toggle showing it: the array would hold itself.
  local outer = CCMenuItemToggle:create(item())
  outer:getSubItems():addObject(toggle)
  for _, holder in ipairs({ toggle, outer }) do
    raisesexactly("addObject: the array is a toggle's sub-items (menu items only, none showing the toggle)",
                  items.addObject, items, holder)
  end
  -- The toggle goes round what the script put in.
  for _ = 1, 5 do
    toggle:selected()
    toggle:unselected()
    toggle:activate()
    T.step(1)
  end
  ok(toggle:selectedItem() ~= nil, 'a sub-item shown')
  -- An array another keeper marked first is copied: a menu's children stay read-only.
  local menu = CCMenu:create()
  menu:addChild(item())
  toggle:setSubItems(menu:getChildren())
  ok(not rawequal(menu:getChildren(), toggle:getSubItems()), 'a copy of the children')
  eq(1, toggle:getSubItems():count())
  raises("addObject: the array is a node's children", menu:getChildren().addObject, menu:getChildren(), item())
  toggle:getSubItems():addObject(item())
  eq(2, toggle:getSubItems():count()) eq(1, menu:getChildrenCount())
  animation:release()
  T.step(1)
end)

case("an array a toggle or an animation let go of is the script's plain array again", function()
  local plist = Sheet.write(T.dir, 'letgo')
  local cache = CCSpriteFrameCache:sharedSpriteFrameCache()
  cache:addSpriteFramesWithFile(plist)
  local kinds = {
    toggle = {
      make = function() return CCMenuItemToggle:create(CCMenuItemFont:create('b')) end,
      set = function(keeper, array) keeper:setSubItems(array) end,
      member = function() return CCMenuItemFont:create('a') end,
      refusal = "addObject: the array is a toggle's sub-items",
    },
    animation = {
      make = function() return CCAnimation:create() end,
      set = function(keeper, array) keeper:setFrames(array) end,
      member = function()
        local f = CCAnimationFrame:new()
        f:initWithSpriteFrame(cache:spriteFrameByName('red.png'), 1, nil)
        f:autorelease()
        return f
      end,
      refusal = "addObject: the array is an animation's frames",
    },
  }
  local letGo = {
    replaced = function(kind, keeper) kind.set(keeper, CCArray:create()) keeper:release() end,
    freed = function(_, keeper) keeper:release() end,
  }
  -- Two keepers of one kind share the array: it stays checked while either holds it.
  each({ { 'toggle', 'replaced' }, { 'toggle', 'freed' }, { 'animation', 'replaced' }, { 'animation', 'freed' } },
    function(row)
      local kind, what = kinds[row[1]], row[1] .. ' ' .. row[2]
      local array = CCArray:createWithObject(kind.member())
      array:retain()
      local keepers = { kind.make(), kind.make() }
      for _, keeper in ipairs(keepers) do
        keeper:retain()
        kind.set(keeper, array)
      end
      kind.set(keepers[1], array) -- given again to the same keeper
      for i = 1, 2 do
        raises(kind.refusal, array.addObject, array, CCNode:create())
        letGo[row[2]](kind, keepers[i])
        keepers[i] = nil
        T.gc()
        T.step(1)
      end
      array:addObject(CCNode:create())
      array:insertObject(CCNode:create(), 0)
      eq(3, array:count(), what .. ': a plain array again')
      array:release()
    end)
end)

-- Nine-slice sprite bindings: which form each create and initWithFile argument list
-- reaches, the nil file's log line, the batch-node forms and the const self.
local here = debug.getinfo(1, 'S').source:match('^@(.*/)')
dofile(here .. 'lib/classes.lua')

local plist, png = Sheet.write(T.dir, 'nineslice')
local function size(s) return s.width .. 'x' .. s.height end
local function rect(r) return r.origin.x .. ',' .. r.origin.y .. ',' .. r.size.width .. ',' .. r.size.height end

case('create: each argument list reaches one form', function()
  local r, insets = CCRect(0, 0, 8, 8), CCRect(2, 2, 4, 4)
  each({
    { 'no argument: empty', {}, '0x0', '0,0,0,0' },
    { 'file', { png }, '16x16', '0,0,0,0' },
    { 'insets then file', { insets, png }, '16x16', '2,2,4,4' },
    { 'file then rectangle', { png, r }, '8x8', '0,0,0,0' },
    { 'file, rectangle, insets', { png, r, insets }, '8x8', '2,2,4,4' },
  }, function(row)
    local s = CCScale9Sprite:create(unpack(row[2]))
    eq('CCScale9Sprite', tolua.type(s), row[1])
    eq(row[3], size(s:getOriginalSize()), row[1])
    eq(row[4], rect(s:getCapInsets()), row[1])
    local fresh = CCScale9Sprite:new()
    if #row[2] > 0 then eq(true, fresh:initWithFile(unpack(row[2])), row[1]) end
    fresh:delete()
  end)
  -- A number passes the string check: the last form names the second rectangle.
  raisesexactly(ferror('create', 3, 'number', 'CCRect'), CCScale9Sprite.create, CCScale9Sprite, 1, 2)
  raisesexactly(ferror('initWithFile', 3, 'boolean', 'CCRect'), CCScale9Sprite.initWithFile, CCScale9Sprite:new_local(),
                png, true)
end)

case('the other chains name the argument their first form lacks', function()
  CCSpriteFrameCache:sharedSpriteFrameCache():addSpriteFramesWithFile(plist)
  local frame = CCSpriteFrameCache:sharedSpriteFrameCache():spriteFrameByName('red.png')
  local s = CCScale9Sprite:new_local()
  local batch = CCSpriteBatchNode:create(png)
  each({
    { ferror('createWithSpriteFrame', 3, 'number', 'CCRect'), CCScale9Sprite.createWithSpriteFrame, CCScale9Sprite, frame, 5 },
    { ferror('createWithSpriteFrameName', 3, 'number', 'CCRect'), CCScale9Sprite.createWithSpriteFrameName, CCScale9Sprite,
      'red.png', 5 },
    { ferror('initWithSpriteFrame', 2, 'number', 'CCSpriteFrame'), s.initWithSpriteFrame, s, 5 },
    { ferror('initWithSpriteFrameName', 3, 'boolean', 'CCRect'), s.initWithSpriteFrameName, s, 'red.png', true },
    { ferror('initWithBatchNode', 4, 'number', 'boolean'), s.initWithBatchNode, s, batch, CCRect(0, 0, 1, 1), 5 },
    { ferror('updateWithBatchNode', 3, 'nil', 'value'), s.updateWithBatchNode, s, batch, nil, false, CCRect(0, 0, 1, 1) },
  }, function(row) raisesexactly(row[1], select(2, unpack(row))) end)
end)

case('create(nil) logs and gives nil', function()
  local before = #T.log()
  eq(nil, CCScale9Sprite:create(nil))
  local log = T.log()
  eq(before + 1, #log)
  eq('CCScale9Sprite::create file is NULL', log[#log])
  eq(nil, CCScale9Sprite:createWithSpriteFrameName('no such frame'))
  eq(nil, CCScale9Sprite:createWithSpriteFrame(nil))
  eq(false, CCScale9Sprite:new_local():initWithSpriteFrame(nil))
end)

case('frames, batch nodes, copies and the const self', function()
  CCSpriteFrameCache:sharedSpriteFrameCache():addSpriteFramesWithFile(plist)
  local byName = CCScale9Sprite:createWithSpriteFrameName('red.png', CCRect(1, 1, 6, 6))
  eq('8x8', size(byName:getOriginalSize()))
  local frame = CCSpriteFrameCache:sharedSpriteFrameCache():spriteFrameByName('green.png')
  eq('8x8', size(CCScale9Sprite:createWithSpriteFrame(frame):getOriginalSize()))
  local batch = CCSpriteBatchNode:create(png)
  local s = CCScale9Sprite:new_local()
  eq(true, s:initWithBatchNode(batch, CCRect(0, 0, 16, 8), CCRect(0, 0, 0, 0)))
  eq('16x8', size(s:getOriginalSize()))
  -- nil as the third of four arguments: the form with the rotated flag, not rotated.
  local t = CCScale9Sprite:new_local()
  eq(true, t:initWithBatchNode(CCSpriteBatchNode:create(png), CCRect(0, 0, 8, 16), nil, CCRect(0, 0, 0, 0)))
  eq('8x16', size(t:getOriginalSize()))
  local copy = s:resizableSpriteWithCapInsets(CCRect(4, 2, 8, 4))
  eq('4,2,8,4', rect(copy:getCapInsets()))
  eq(9, s:getChildren():objectAtIndex(0):getChildrenCount(), 'the copy leaves the source its parts')
  s:setPreferredSize(CCSize(40, 20))
  eq('40x20', size(s:getContentSize()))
  s:setInsetLeft(3)
  eq(3, s:getInsetLeft())
  eq('40x20', size(s:getContentSize()))
  s:setColor(ccc3(1, 2, 3))
  s:setOpacity(300)
  eq(44, s:getOpacity())
  raisesexactly(ferror('getOriginalSize', 1, 'number', 'const CCScale9Sprite'), CCScale9Sprite.getOriginalSize, 5)
  eq(false, CCScale9Sprite:new_local():updateWithBatchNode(nil, CCRect(0, 0, 1, 1), false, CCRect(0, 0, 0, 0)))
end)

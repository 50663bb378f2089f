-- Node bindings: the position overloads and out-parameters, the three addChild forms,
-- required cleanup flags, number conversions, object results by id, user data, and
-- the Lua handlers that replace (and release) the one before.
dofile(debug.getinfo(1, 'S').source:match('^@(.*/)') .. 'lib/classes.lua')

case('getPosition returns the position whatever numbers come in', function()
  local node = CCNode:create()
  node:setPosition(10, 20)
  local r = pack(node:getPosition())
  eq(2, r.n) eq(10, r[1]) eq(20, r[2])
  r = pack(node:getPosition(5, 6))
  eq(10, r[1]) eq(20, r[2])
  local err = raises("error in function 'getPosition'", node.getPosition, node, 1, 2, 3)
  ok(err:find("argument #4 is 'number'; '[no object]' expected", 1, true), err)
end)

case('setPosition takes a point or two numbers; the older form reports', function()
  local node = CCNode:create()
  node:setPosition(ccp(3, 4))
  eq(3, node:getPositionX()) eq(4, node:getPositionY())
  node:setPosition(7, 8)
  eq(7, node:getPositionX()) eq(8, node:getPositionY())
  local e1 = raises("setPosition", function() node:setPosition(nil) end)
  ok(e1:find("argument #2 is 'nil'; 'number' expected", 1, true), e1)
  local e2 = raises("setPosition", function() node:setPosition() end)
  ok(e2:find("argument #2 is '[no object]'; 'number' expected", 1, true), e2)
end)

case('setPosition on every shape of call: the node, a derived one, the numbers, the point', function()
  local node, sprite = CCNode:create(), CCSprite:create()
  local calls = {
    { 'two numbers', function() node:setPosition(1.5, -2) end, node, 1.5, -2 },
    { 'numeric strings', function() node:setPosition('3', '4') end, node, 3, 4 },
    { 'a derived node', function() sprite:setPosition(5, 6) end, sprite, 5, 6 },
    { 'a derived node, a point', function() sprite:setPosition(ccp(7, 8)) end, sprite, 7, 8 },
    { 'through the base class', function() CCNode.setPosition(sprite, 9, 10) end, sprite, 9, 10 },
  }
  for _, c in ipairs(calls) do
    c[2]()
    eq(c[4], c[3]:getPositionX(), c[1]) eq(c[5], c[3]:getPositionY(), c[1])
  end
  local refused = {
    { 'a third number', function() node:setPosition(1, 2, 3) end, ferror('setPosition', 4, 'number', '[no object]') },
    { 'a number and nil', function() node:setPosition(1, nil) end, ferror('setPosition', 3, 'nil', 'number') },
    { 'a number missing', function() node:setPosition(1) end, ferror('setPosition', 3, '[no object]', 'number') },
    { 'no node', function() CCNode.setPosition(nil, 1, 2) end, "invalid 'self' in function 'setPosition'" },
    { 'a class table', function() CCNode.setPosition(CCSprite, 1, 2) end, ferror('setPosition', 1, 'class CCSprite', 'CCNode') },
    { 'another class', function() CCNode.setPosition(CCArray:create(), 1, 2) end, ferror('setPosition', 1, 'CCArray', 'CCNode') },
  }
  for _, c in ipairs(refused) do
    raises(c[3], c[2])
  end
  eq(3, node:getPositionX()) eq(4, node:getPositionY())
end)

case('addChild tries tag, then z order, then the child alone', function()
  local parent, child = CCNode:create(), CCNode:create()
  child:setTag(9) child:setZOrder(4)
  local err = raises("error in function 'addChild'", parent.addChild, parent, child, 1, 2, 3)
  ok(err:find("argument #3 is 'number'; '[no object]' expected", 1, true), err)
  eq(0, parent:getChildrenCount())
  parent:addChild(child, "5")
  eq(5, child:getZOrder()) eq(9, child:getTag())
  parent:removeChild(child, true)
  parent:addChild(child, 1, 2)
  eq(1, child:getZOrder()) eq(2, child:getTag())
  local other = CCNode:create()
  other:setZOrder(6) other:setTag(3)
  parent:addChild(other)
  eq(6, other:getZOrder()) eq(3, other:getTag())
  eq(2, parent:getChildrenCount())
end)

case('cleanup flags are required', function()
  local parent, child = CCNode:create(), CCNode:create()
  parent:addChild(child, 0, 4)
  for _, call in ipairs({ function() parent:removeChild(child) end,
                          function() parent:removeChildByTag(4) end }) do
    local err = raises("error", call)
    ok(err:find("argument #3 is '[no object]'; 'boolean' expected", 1, true), err)
  end
  eq(1, parent:getChildrenCount())
  parent:removeChildByTag(4, true)
  eq(0, parent:getChildrenCount())
end)

case('numbers narrow toward zero; numeric strings pass', function()
  local node = CCNode:create()
  for _, row in ipairs({ { 3.9, 3 }, { -3.9, -3 }, { '7', 7 }, { 2^40, 2147483647 }, { -2^40, -2147483648 } }) do
    node:setTag(row[1])
    eq(row[2], node:getTag(), 'setTag(' .. tostring(row[1]) .. ')')
  end
  node:setRotation('45') eq(45, node:getRotation())
  raises("argument #2 is 'string'; 'number' expected", node.setTag, node, 'x')
  raises("argument #2 is 'number'; 'boolean' expected", node.setVisible, node, 1)
  node:setVisible(nil) eq(false, node:isVisible())
end)

case('a childless node answers nil and zero', function()
  local node = CCNode:create()
  eq(nil, node:getChildren()) eq(0, node:getChildrenCount())
  eq(nil, node:getChildByTag(1)) eq(nil, node:getActionByTag(1))
  eq(nil, node:getGrid()) eq(nil, node:getParent())
  eq('<CCNode | Tag = -1>', node:description())
end)

case('object results are pushed by id: one value per object, upgraded to the sprite', function()
  local parent = CCNode:create()
  local sprite = CCSprite:create()
  parent:addChild(sprite, 0, 7)
  ok(rawequal(sprite, parent:getChildByTag(7)), 'same value')
  ok(rawequal(parent, sprite:getParent()), 'same parent')
  eq('CCSprite', tolua.type(parent:getChildByTag(7)))
  local plain = CCNode:create()
  parent:addChild(plain, 0, 8)
  eq('CCNode', tolua.type(parent:getChildByTag(8)))
  local children = parent:getChildren()
  eq('CCArray', tolua.type(children)) eq(2, children:count())
end)

case('a node the engine destroyed raises the null-self error', function()
  local node = CCNode:create()
  node:setTag(2)
  T.step(1)
  raises("invalid 'self' in function 'getTag'", node.getTag, node)
  raises("invalid 'self' in function 'setPosition'", node.setPosition, node, 1, 2)
end)

case('a static needs its class table', function()
  local err = raises("error in function 'create'", CCNode.create)
  ok(err:find("argument #1 is '[no object]'; 'CCNode' expected", 1, true), err)
  err = raises("error in function 'create'", CCNode.create, CCScene)
  ok(err:find("'class CCScene'; 'CCNode' expected", 1, true), err)
  raises("invalid 'self' in function 'getTag'", CCNode.getTag, nil)
  ok(CCSprite.getTag == CCNode.getTag, 'a class table finds what it lacks in its base')
end)

case('user data keeps a pointer; a node comes back as light userdata', function()
  local a, b = CCNode:create(), CCNode:create()
  a:setUserData(b)
  eq('userdata', type(a:getUserData()))
  ok(not rawequal(a:getUserData(), b), 'light userdata, not the node')
  a:setUserData(nil) eq(nil, a:getUserData())
end)

case('a second node-event handler replaces the first and releases it', function()
  local node = CCNode:create()
  local events = {}
  local before = handlerCount()
  node:registerScriptHandler(function(e) events[#events + 1] = 'first ' .. e end)
  node:registerScriptHandler(function(e) events[#events + 1] = 'second ' .. e end)
  eq(before + 1, handlerCount())
  local scene = CCScene:create()
  scene:addChild(node)
  runScene(scene)
  T.step(2)
  ok(#events > 0, 'events arrived')
  for _, e in ipairs(events) do eq('second', e:match('^%a+'), e) end
  eq('second onEnter', events[1])
  node:unregisterScriptHandler()
  eq(before, handlerCount())
end)

case('scheduleUpdateWithPriorityLua keeps the last handler and passes the delta time', function()
  local node = CCNode:create()
  local first, second = 0, {}
  local before = handlerCount()
  node:scheduleUpdateWithPriorityLua(function() first = first + 1 end, 0)
  node:scheduleUpdateWithPriorityLua(function(dt) second[#second + 1] = dt end, 0)
  eq(before + 1, handlerCount())
  local scene = CCScene:create()
  scene:addChild(node)
  runScene(scene)
  T.step(3)
  eq(0, first)
  ok(#second > 0, 'updates arrived')
  ok(second[#second] > 0, 'a positive delta')
  node:unscheduleUpdate()
  eq(before, handlerCount())
end)

case('a nil or non-function handler is refused and nothing is stored', function()
  local node = CCNode:create()
  local before = handlerCount()
  local err = raises("error in function 'registerScriptHandler'", node.registerScriptHandler, node, nil)
  ok(err:find("'nil'; 'value' expected", 1, true), err)
  err = raises("error in function 'registerScriptHandler'", node.registerScriptHandler, node, 5)
  ok(err:find("'number'; '[not function]' expected", 1, true), err)
  raises("invalid 'self' in function 'registerScriptHandler'", CCNode.registerScriptHandler, nil, print)
  eq(before, handlerCount())
end)

case('values are copies; the content size passes as a constant reference', function()
  local node = CCNode:create()
  node:setContentSize(CCSizeMake(30, 40))
  local size = node:getContentSize()
  size.width = 1
  eq(30, node:getContentSize().width)
  local box = node:boundingBox()
  eq(30, box.size.width) eq(40, box.size.height)
  node:setAnchorPoint(ccp(0.5, 0.5))
  eq(15, node:getAnchorPointInPoints().x)
  node:setPosition(100, 100)
  local p = node:convertToNodeSpace(ccp(100, 100))
  eq(15, p.x) eq(20, p.y)
  local w = node:convertToWorldSpaceAR(ccp(0, 0))
  eq(100, w.x) eq(100, w.y)
end)

case('actions run on a node come back as the same values', function()
  local node = CCNode:create()
  local scene = CCScene:create()
  scene:addChild(node)
  runScene(scene)
  local move = CCMoveBy:create(10, ccp(100, 0))
  move:setTag(7)
  ok(rawequal(move, node:runAction(move)), 'runAction returns its action')
  eq(1, node:numberOfRunningActions())
  ok(rawequal(move, node:getActionByTag(7)), 'found by tag')
  T.step(2)
  ok(node:getPositionX() > 0, 'the action moves the node')
  node:stopActionByTag(7)
  eq(0, node:numberOfRunningActions())
  eq(nil, node:getActionByTag(7))
  node:runAction(CCDelayTime:create(5))
  node:stopAllActions()
  eq(0, node:numberOfRunningActions())
end)

case('setParent names the node holding the child, never one that does not', function()
  local parent, child = CCNode:create(), CCNode:create()
  parent:addChild(child)
  local scene = CCScene:create()
  scene:addChild(parent)
  runScene(scene)
  child:setParent(parent)
  raises('setParent: the node is no child of that parent', child.setParent, child, CCNode:create())
  raises('setParent: the node is no child of that parent', child.setParent, child, nil)
  local loose = CCNode:create()
  loose:setParent(nil)
  raises('setParent: the node is no child of that parent', loose.setParent, loose, CCNode:create())
  eq(nil, loose:getParent())
  collectgarbage()
  T.step(2)
  ok(rawequal(parent, child:getParent()), 'the parent that holds it')
end)

case('a child its enter handler takes off again, held by nothing else, lives through addChild', function()
  local scene = CCScene:create()
  runScene(scene)
  local node = CCNode:create()
  node:runAction(CCDelayTime:create(10))
  T.step(1) -- the pool lets go: only its own action holds the node
  local entered = false
  node:registerScriptHandler(function(event)
    if event ~= 'onEnter' or entered then return end
    entered = true
    node:removeFromParentAndCleanup(true)
  end)
  scene:addChild(node)
  ok(entered, 'the enter handler ran')
  T.step(1)
  ok(not pcall(node.getTag, node), 'the node goes')
end)

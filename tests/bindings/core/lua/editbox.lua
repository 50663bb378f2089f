-- Edit box and integer bindings: the constants, the create chain and its texts, the
-- handler replaced and released, the editing heard from a tap and typed keys, the
-- strings that are never nil, integers toward zero, and hostile calls that may only
-- raise Lua errors.
local here = debug.getinfo(1, 'S').source:match('^@(.*/)')
dofile(here .. 'lib/classes.lua')
dofile(here .. 'lib/hostile.lua')

local plist, png = Sheet.write(T.dir, 'editboxsheet')

local function background() return CCScale9Sprite:create(png) end
local function box(w, h) return CCEditBox:create(CCSize(w or 100, h or 20), background()) end

case('constants', function()
  each({
    { 'kKeyboardReturnTypeDefault', 0 }, { 'kKeyboardReturnTypeDone', 1 }, { 'kKeyboardReturnTypeSend', 2 },
    { 'kKeyboardReturnTypeSearch', 3 }, { 'kKeyboardReturnTypeGo', 4 },
    { 'kEditBoxInputModeAny', 0 }, { 'kEditBoxInputModeEmailAddr', 1 }, { 'kEditBoxInputModeNumeric', 2 },
    { 'kEditBoxInputModePhoneNumber', 3 }, { 'kEditBoxInputModeUrl', 4 }, { 'kEditBoxInputModeDecimal', 5 },
    { 'kEditBoxInputModeSingleLine', 6 },
    { 'kEditBoxInputFlagPassword', 0 }, { 'kEditBoxInputFlagSensitive', 1 },
    { 'kEditBoxInputFlagInitialCapsWord', 2 }, { 'kEditBoxInputFlagInitialCapsSentence', 3 },
    { 'kEditBoxInputFlagInitialCapsAllCharacters', 4 },
  }, function(row) eq(row[2], _G[row[1]], row[1]) end)
end)

case('create: size and backgrounds; nulls fail the initialiser', function()
  local normal, pressed = background(), background()
  each({
    { 'normal only', { normal }, false },
    { 'normal and two nils', { normal, nil, nil }, false },
    { 'normal and pressed', { normal, pressed }, true },
  }, function(row)
    local b = CCEditBox:create(CCSize(80, 20), unpack(row[2], 1, 3))
    eq('CCEditBox', tolua.type(b), row[1])
    eq(80, b:getContentSize().width, row[1])
    local highlighted = b:getBackgroundSpriteForState(CCControlStateHighlighted)
    eq(row[3], rawequal(highlighted, pressed), row[1])
    eq(not row[3], rawequal(highlighted, b:getBackgroundSpriteForState(CCControlStateNormal)), row[1])
    eq('', b:getText(), row[1])
  end)
  eq(nil, CCEditBox:create(CCSize(80, 20), nil), 'no background')
  raisesexactly(ferror('create', 2, 'nil', 'value'), CCEditBox.create, CCEditBox, nil, normal)
  raisesexactly(ferror('create', 3, 'number', 'CCScale9Sprite'), CCEditBox.create, CCEditBox, CCSize(1, 1), 3)
  -- The size and the colours are writable values: a read-only one is refused.
  local fixedSize, fixedColour = T.const('CCSize'), T.const('ccColor3B')
  local box = CCEditBox:create(CCSize(80, 20), background())
  each({
    { 'create', 2, 'CCSize', CCEditBox.create, CCEditBox, fixedSize, normal },
    { 'initWithSizeAndBackgroundSprite', 2, 'CCSize', CCEditBox.initWithSizeAndBackgroundSprite, CCEditBox:new_local(),
      fixedSize, normal },
    { 'setFontColor', 2, 'ccColor3B', box.setFontColor, box, fixedColour },
    { 'setPlaceholderFontColor', 2, 'ccColor3B', box.setPlaceholderFontColor, box, fixedColour },
  }, function(row)
    raisesexactly(ferror(row[1], row[2], 'const ' .. row[3], row[3]), unpack(row, 4))
  end)
  local fresh = CCEditBox:new()
  eq('', fresh:getText(), 'no implementation yet')
  eq(0, fresh:getMaxLength())
  eq(true, fresh:initWithSizeAndBackgroundSprite(CCSize(50, 10), background()))
  eq(false, fresh:initWithSizeAndBackgroundSprite(CCSize(50, 10), background()), 'only once')
  eq(false, CCEditBox:new_local():initWithSizeAndBackgroundSprite(CCSize(50, 10), nil))
  eq('CCEditBox', tolua.type(CCEditBox()))
  fresh:release()
end)

case('the handler: replaced and released, refused unless a function', function()
  local b = box()
  eq(0, b:getScriptEditBoxHandler())
  local before = handlerCount()
  b:registerScriptEditBoxHandler(function() end)
  local first = b:getScriptEditBoxHandler()
  eq(newestHandlerId(), first)
  b:registerScriptEditBoxHandler(function() end)
  ok(b:getScriptEditBoxHandler() ~= first)
  eq(nil, debug.getregistry()['toluafix_refid_function_mapping'][first], 'the first id is gone')
  eq(before + 1, handlerCount())
  b:unregisterScriptEditBoxHandler()
  eq(0, b:getScriptEditBoxHandler())
  eq(before, handlerCount())
  b:unregisterScriptEditBoxHandler()
  raisesexactly(ferror('registerScriptEditBoxHandler', 2, 'nil', 'value'),
                b.registerScriptEditBoxHandler, b, nil)
  raisesexactly(ferror('registerScriptEditBoxHandler', 2, 'number', '[not function]'),
                b.registerScriptEditBoxHandler, b, 5)
  eq(0, b:getScriptEditBoxHandler())
end)

case('editing heard from a tap and typed keys', function()
  local b = box(100, 20)
  b:setPosition(ccp(64, 100))  -- 90 to 110 points up: 18 to 38 pixels from the top
  local heard, sources = {}, {}
  b:registerScriptEditBoxHandler(function(event, source)
    heard[#heard + 1] = event
    sources[#sources + 1] = source
  end)
  local scene = CCScene:create()
  scene:addChild(b)
  runScene(scene)
  T.tap(64, 28)
  T.type('a')
  T.type('\228\189\160')
  T.type('\n')
  eq('began,changed,changed,ended,return', table.concat(heard, ','))
  eq('a\228\189\160', b:getText())
  ok(rawequal(b, sources[1]), 'the box itself')
  -- A limit: typing past it is refused, the handler hears nothing of it; leaving the
  -- scene ends the editing.
  b:setMaxLength(2)
  eq(2, b:getMaxLength())
  heard = {}
  T.tap(64, 28)
  T.type('b')
  b:onExit()
  eq('began,ended,return', table.concat(heard, ','))
  eq('a\228\189\160', b:getText())
end)

case('strings are never nil; nils are ignored', function()
  local b = box()
  b:setText('kept')
  b:setText(nil)
  eq('kept', b:getText())
  eq('', b:getPlaceHolder())
  b:setPlaceHolder('hint')
  b:setPlaceHolder(nil)
  eq('hint', b:getPlaceHolder())
  b:setFont(nil, 12)
  b:setFontName(nil)
  b:setPlaceholderFont(nil, 12)
  b:setPlaceholderFontName(nil)
  b:setFont('Arial', 14)
  b:setFontSize(16)
  b:setPlaceholderFontSize(9)
  b:setFontColor(ccc3(1, 2, 3))
  b:setPlaceholderFontColor(ccc3(4, 5, 6))
  raisesexactly(ferror('setFontColor', 2, 'nil', 'value'), b.setFontColor, b, nil)
  b:setInputMode(kEditBoxInputModeEmailAddr)
  b:setInputMode(99)
  b:setInputFlag(kEditBoxInputFlagPassword)
  b:setReturnType(kKeyboardReturnTypeGo)
  b:setReturnType(-4)
  b:setText('\228\189\160\229\165\189')
  eq('\228\189\160\229\165\189', b:getText())
  b:setText('\192\175')
  eq('', b:getText(), 'bytes that are not UTF-8 leave it empty')
  b:setVisible(false)
  eq(false, b:isVisible())
  b:visit()
  b:onEnter()
  b:onExit()
  b:touchDownAction(nil, CCControlEventTouchUpInside)
  b:onExit()
  local bare = CCEditBox:new_local()
  bare:setText('x')
  eq('', bare:getText())
  bare:touchDownAction(nil, 0)
  bare:setFont('Arial', 3)
end)

case('CCInteger: converted toward zero, no delete', function()
  each({
    { 3.9, 3 }, { -2.5, -2 }, { 0 / 0, 0 }, { 2 ^ 40, 2147483647 }, { -2 ^ 40, -2147483648 }, { 7, 7 },
  }, function(row)
    local what = tostring(row[1])
    eq(row[2], CCInteger:create(row[1]):getValue(), what)
    eq(row[2], CCInteger(row[1]):getValue(), what)
    local made = CCInteger:new(row[1])
    eq('CCInteger', tolua.type(made), what)
    eq(row[2], made:getValue(), what)
    made:release()
  end)
  eq(nil, CCInteger.delete)
  raises("attempt to call method 'delete'", function() CCInteger:create(1):delete() end)
  raisesexactly(ferror('getValue', 1, 'CCNode', 'const CCInteger'), CCInteger.getValue, CCNode:create())
  raisesexactly(ferror('create', 2, 'string', 'number'), CCInteger.create, CCInteger, 'x')
end)

case('only Lua errors come out of hostile calls', function()
  local calls, failures = hostileCalls({
    classes = { 'CCEditBox', 'CCInteger' }, skipped = { new = true },
    makers = { box, function() return box(4, 4) end, function() return CCEditBox:new_local() end,
               background, function() return CCInteger:create(3) end, function() return CCSize(10, 10) end,
               function() return ccc3(1, 2, 3) end, function() return T.object() end },
    values = { png, 'Arial' },
  })
  ok(calls - failures > 10 and failures > 0, calls .. ' calls, ' .. failures .. ' Lua errors')
end)

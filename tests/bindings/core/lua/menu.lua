-- Menu and menu item bindings: menus of items only, alignments, tap handlers called
-- with (tag, item) while enabled, the item kinds, and a scene of a colour layer, a
-- bitmap-font label and a menu of image items tapped through the touch dispatcher.
local here = debug.getinfo(1, 'S').source:match('^@(.*/)')
dofile(here .. 'lib/classes.lua')
dofile(here .. 'lib/font.lua')

local plist, png = Sheet.write(T.dir, 'menu')
local fnt = Font.write(T.dir, 'menufont')

local function tap(x, y)
  local dispatcher = CCDirector:sharedDirector():getTouchDispatcher()
  local touch, set = CCTouch(), CCSet:create()
  touch:setTouchInfo(1, x, T.height - y)  -- view coordinates run down
  set:addObject(touch)
  dispatcher:touchesBegan(set, nil)
  dispatcher:touchesEnded(set, nil)
end

case('menus hold items only; constructors and alignment', function()
  eq(-128, kCCMenuHandlerPriority)
  eq(0, CCMenu:create():getChildrenCount())
  raises("error in function 'create'", CCMenu.create, CCMenu, 1)
  eq(0, CCMenu:createWithItem(nil):getChildrenCount())
  eq(0, CCMenu:createWithArray(nil):getChildrenCount())
  local menu = CCMenu:create()
  local a, b = CCMenuItemImage:create(png, png), CCMenuItemImage:create(png, png)
  menu:addChild(a)
  menu:addChild(b, 3)
  eq(0, a:getZOrder()) eq(-1, a:getTag()) eq(3, b:getZOrder())
  raises(ferror('addChild', 2, 'CCSprite', 'CCMenuItem'), menu.addChild, menu, CCSprite:create(png))
  raises("error in function 'addChild'", menu.addChild, menu, CCMenuItemImage:create(png, png), 1, 2, 3)
  menu:alignItemsVerticallyWithPadding(4)
  eq(10, a:getPositionY()) eq(-10, b:getPositionY())
  menu:alignItemsHorizontally()
  eq(-10.5, a:getPositionX()) eq(10.5, b:getPositionX())
  menu:alignItemsInColumnsWithArray(CCArray:create())  -- counts that cover nothing place nothing
  eq(-10.5, a:getPositionX())
  raises(ferror('setColor', 2, 'nil', 'value'), menu.setColor, menu, nil)
  menu:setEnabled(false)
  eq(false, menu:isEnabled())
end)

case('tap handlers get the tag and the item while the item is enabled', function()
  local item = CCMenuItemFont:create('Go')
  item:setTag(7)
  local calls = {}
  item:registerScriptTapHandler(function(tag, it) calls[#calls + 1] = tag .. ' ' .. tolua.type(it) end)
  local firstId = newestHandlerId()
  item:activate()
  item:setEnabled(false)
  item:activate()
  eq('7 CCMenuItemFont', table.concat(calls, ','))
  item:setEnabled(true)
  item:registerScriptTapHandler(function(tag) calls[#calls + 1] = 'second ' .. tag end)
  eq(nil, debug.getregistry()['toluafix_refid_function_mapping'][firstId], 'the first id is gone')
  item:activate()
  item:unregisterScriptTapHandler()
  item:activate()
  eq('7 CCMenuItemFont,second 7', table.concat(calls, ','))
  raises(ferror('registerScriptTapHandler', 2, 'number', '[not function]'), item.registerScriptTapHandler, item, 1)
end)

case('item kinds: labels, images by role, toggles', function()
  local label = CCLabelTTF:create('x', 'f', 10)
  local byLabel = CCMenuItemLabel:create(label)
  ok(rawequal(label, byLabel:getLabel()), 'the label Lua holds')
  eq('CCNode', tolua.type(CCMenuItemFont:create('y'):getLabel()))
  local grey = byLabel:getDisabledColor()
  eq(126, grey.r)
  byLabel:setDisabledColor(grey)
  raises(ferror('setDisabledColor', 2, 'nil', 'value'), byLabel.setDisabledColor, byLabel, nil)
  CCMenuItemFont:setFontSize(48)
  eq(48, CCMenuItemFont:fontSize())
  eq(48, CCMenuItemFont:create('z'):fontSizeObj())
  CCMenuItemFont:setFontSize(32)
  eq('Marker Felt', CCMenuItemFont:fontName())

  local empty = CCMenuItemImage:create()
  eq(nil, empty:getNormalImage())
  local two = CCMenuItemImage:create(png, png)
  ok(two:getNormalImage() ~= nil, 'a normal image') eq(nil, two:getDisabledImage())
  local sprite = CCMenuItemSprite:create(CCSprite:create(png), CCSprite:create(png))
  eq(nil, sprite:getDisabledImage())
  raises("error in function 'create'", CCMenuItemSprite.create, CCMenuItemSprite, CCSprite:create(png),
         CCSprite:create(png), CCSprite:create(png), 4)
  local r = two:rect()
  eq(16, r.size.width)

  local toggle = CCMenuItemToggle:create(nil)
  eq(0, toggle:getSubItems():count())
  eq(4294967295, toggle:getSelectedIndex())
  toggle:addSubItem(CCMenuItemFont:create('a'))
  toggle:addSubItem(CCMenuItemFont:create('b'))
  eq(4294967295, toggle:getSelectedIndex())
  toggle:setSelectedIndex(0)
  toggle:activate()
  eq(1, toggle:getSelectedIndex())
  eq('CCMenuItemFont', tolua.type(toggle:selectedItem()))
end)

case('a scene of a colour layer, a label and image items; a tap reaches the item', function()
  local scene = CCScene:create()
  scene:addChild(CCLayerColor:create(ccc4(0, 0, 128, 255)))
  local label = CCLabelBMFont:create('AB', fnt)
  label:setAnchorPoint(ccp(0, 0))
  label:setPosition(ccp(10, 90))
  label:setColor(ccc3(0, 255, 0))
  scene:addChild(label)
  local taps = {}
  local items = CCArray:create()
  for i = 1, 2 do
    local item = CCMenuItemImage:create(png, png)
    item:setTag(i)
    item:registerScriptTapHandler(function(tag) taps[#taps + 1] = tag end)
    items:addObject(item)
  end
  local menu = CCMenu:createWithArray(items)
  menu:alignItemsHorizontallyWithPadding(16)
  scene:addChild(menu)
  runScene(scene)
  T.step(1)
  -- Items 16 points wide at x = -16 and 16 around the centre.
  tap(T.width / 2 + 16, T.height / 2)
  tap(T.width / 2 - 16, T.height / 2)
  tap(T.width / 2, T.height / 2)  -- the gap between them
  eq('2,1', table.concat(taps, ','))
  local r, g, b = T.pixel(4, 4)
  eq(0, r) eq(0, g) eq(128, b)
  r, g, b = T.pixel(15, 96)  -- inside the glyph A
  eq(0, r) eq(255, g) eq(0, b)
end)

case('an item its own zoom holds alone lives through selected, unselected and activate', function()
  local function font() return CCMenuItemFont:create('x') end
  local function label() return CCMenuItemLabel:create(CCLabelTTF:create('y', 'Arial', 8)) end
  local selected = function(item) item:selected() end
  selfHeldRows({
    { 'font item selected twice', font, selected, selected },
    { 'font item selected, unselected', font, selected, function(item) item:unselected() end },
    { 'font item selected, activated', font, selected, function(item) item:activate() end },
    { 'label item unselected, selected', label, function(item) item:unselected() end, selected },
  })
end)

case("a toggle its next item's enter handler takes off the stage lives through activate", function()
  local function toggle()
    local t = CCMenuItemToggle:create(CCMenuItemFont:create('a'))
    t:addSubItem(CCMenuItemFont:create('b'))
    return t
  end
  removedByItsHandlerRows({
    { 'toggle activated', toggle,
      function(t, remove)
        local next = tolua.cast(t:getSubItems():objectAtIndex(1), 'CCNode')
        next:registerScriptHandler(function(event) if event == 'onEnter' then remove() end end)
      end,
      function(t) t:activate() end },
  })
end)

-- Control base bindings: handlers by event heard in order, replaced and removed, the
-- constants, the const self of derived controls, and a handler hearing a real tap.
local here = debug.getinfo(1, 'S').source:match('^@(.*/)')
dofile(here .. 'lib/classes.lua')

local function tap(x, y)
  local dispatcher = CCDirector:sharedDirector():getTouchDispatcher()
  local touch, set = CCTouch(), CCSet:create()
  touch:setTouchInfo(1, x, T.height - y)
  set:addObject(touch)
  dispatcher:touchesBegan(set, nil)
  dispatcher:touchesEnded(set, nil)
end

case('constants', function()
  local rows = {
    CCControlEventTouchDown = 1, CCControlEventTouchDragInside = 2, CCControlEventTouchDragOutside = 4,
    CCControlEventTouchDragEnter = 8, CCControlEventTouchDragExit = 16, CCControlEventTouchUpInside = 32,
    CCControlEventTouchUpOutside = 64, CCControlEventTouchCancel = 128, CCControlEventValueChanged = 256,
    CCControlStateNormal = 1, CCControlStateHighlighted = 2, CCControlStateDisabled = 4, CCControlStateSelected = 8,
  }
  for name, want in pairs(rows) do eq(want, rawget(_G, name), name) end
end)

case('handlers: one per event, sent bit by bit, replaced and removed', function()
  local control = CCControl:new_local()
  control:init()
  local heard = {}
  local function handler(tag)
    return function(name, sender, event)
      ok(tolua.cast(sender, 'CCControl') == control, 'the sender is the control')
      heard[#heard + 1] = tag .. ' ' .. tostring(name) .. ' ' .. event
    end
  end
  control:addHandleOfControlEvent(handler('in'), CCControlEventTouchUpInside)
  control:addHandleOfControlEvent(handler('out'), CCControlEventTouchUpOutside)
  control:addHandleOfControlEvent(handler('both'), CCControlEventTouchUpInside + CCControlEventTouchUpOutside)
  each({
    { 'up inside', CCControlEventTouchUpInside, 'in  32' },
    { 'both bits in order', 96, 'in  32,out  64' },
    { 'nothing for 0', 0, '' },
    { 'bits above 8 ignored', 512, '' },
  }, function(row)
    heard = {}
    control:sendActionsForControlEvents(row[2])
    eq(row[3], table.concat(heard, ','), row[1])
  end)
  local held = handlerCount()
  control:addHandleOfControlEvent(handler('second'), CCControlEventTouchUpInside)
  eq(held + 1, handlerCount(), 'the first function stays stored')
  heard = {}
  control:sendActionsForControlEvents(CCControlEventTouchUpInside)
  eq('second  32', table.concat(heard, ','))
  control:removeHandleOfControlEvent(CCControlEventTouchUpInside)
  control:removeHandleOfControlEvent(CCControlEventTouchCancel)
  heard = {}
  control:sendActionsForControlEvents(CCControlEventTouchUpInside)
  eq('', table.concat(heard, ','))
  raisesexactly(ferror('addHandleOfControlEvent', 2, 'number', '[not function]'),
                control.addHandleOfControlEvent, control, 1, 32)
end)

case('new gives an uninitialised control; const self takes derived controls', function()
  local fresh = CCControl:new_local()
  eq(false, fresh:isEnabled())
  eq(true, fresh:init())
  eq(true, fresh:isEnabled())
  eq(CCControlStateNormal, fresh:getState())
  local button = CCControlButton:create()
  button:setEnabled(false)
  eq(CCControlStateDisabled, button:getState())
  eq(CCControlStateNormal, CCControl.getState(CCControlHuePicker:new_local()))
  raisesexactly(ferror('getState', 1, 'number', 'const CCControl'), CCControl.getState, 7)
  raisesexactly(ferror('addTargetWithActionForControlEvents', 3, 'number', 'SEL_CCControlHandler'),
                fresh.addTargetWithActionForControlEvents, fresh, fresh, 1, 1)
  eq(false, fresh:isTouchInside(nil))
  eq(0, fresh:getTouchLocation(nil).x)
end)

case('a Lua handler hears a real tap on a button', function()
  local scene = CCScene:create()
  local button = CCControlButton:create('Tap', 'Arial', 12)
  button:setPreferredSize(CCSize(40, 20))
  button:setPosition(ccp(32, 32))
  scene:addChild(button)
  runScene(scene)
  local heard = {}
  button:addHandleOfControlEvent(function(_, sender, event)
    heard[#heard + 1] = 'up ' .. event
  end, CCControlEventTouchUpInside)
  button:addHandleOfControlEvent(function(_, _, event) heard[#heard + 1] = 'down ' .. event end,
                                 CCControlEventTouchDown)
  tap(32, 32)
  eq('down 1,up 32', table.concat(heard, ','))
  tap(2, 2)
  eq(2, #heard, 'a tap beside it')
end)

-- Switch, potentiometer and stepper bindings: the switch's overload chains and their
-- texts, the value types (single precision for the knob, double for the stepper),
-- the missing cancel entries, nulls, and hostile calls that may only raise Lua errors.
local here = debug.getinfo(1, 'S').source:match('^@(.*/)')
dofile(here .. 'lib/classes.lua')
dofile(here .. 'lib/hostile.lua')

local plist, png = Sheet.write(T.dir, 'switchsheet')

local function sprite() return CCSprite:create(png) end
local function label(text) return CCLabelTTF:create(text, 'Arial', 8) end
local function switch(...) return CCControlSwitch:create(sprite(), sprite(), sprite(), sprite(), ...) end
-- The switch's picture: its one child, whose actions show a slide.
local function picture(s) return tolua.cast(s:getChildren():objectAtIndex(0), 'CCNode') end
local function sliding(s) return picture(s):numberOfRunningActions() > 0 end

case('switch: create and initWithMaskSprite try six arguments, then four', function()
  each({
    { 'four sprites', {}, 'CCControlSwitch' },
    { 'six objects', { label('I'), label('O') }, 'CCControlSwitch' },
    { 'four sprites and two nils', { nil, nil }, 'CCControlSwitch' },
  }, function(row)
    local s = switch(unpack(row[2], 1, 2))
    eq(row[3], tolua.type(s), row[1])
    eq(true, s:isOn(), row[1])
    eq(false, s:hasMoved(), row[1])
  end)
  eq(nil, CCControlSwitch:create(nil, sprite(), sprite(), sprite()), 'a null sprite fails')
  raisesexactly(ferror('create', 5, 'number', 'CCSprite'), CCControlSwitch.create, CCControlSwitch,
                sprite(), sprite(), sprite(), 7)
  -- The six-argument form hands a mismatch to the four-argument form, which names it.
  raisesexactly(ferror('create', 6, 'string', '[no object]'), CCControlSwitch.create, CCControlSwitch,
                sprite(), sprite(), sprite(), sprite(), 'x')
  local fresh = CCControlSwitch:new_local()
  eq(true, fresh:initWithMaskSprite(sprite(), sprite(), sprite(), sprite()))
  eq(false, fresh:initWithMaskSprite(sprite(), sprite(), sprite(), sprite()), 'only once')
  eq(true, CCControlSwitch:new_local():initWithMaskSprite(sprite(), sprite(), sprite(), sprite(), label('I'), nil))
  raisesexactly(ferror('initWithMaskSprite', 3, 'boolean', 'CCSprite'), fresh.initWithMaskSprite, fresh, sprite(),
                true)
end)

case('switch: setOn with one, two, nil and no argument', function()
  local s = switch()
  local scene = CCScene:create()
  scene:addChild(s)
  runScene(scene)
  local heard = {}
  s:addHandleOfControlEvent(function(_, _, event) heard[#heard + 1] = event end, CCControlEventValueChanged)
  each({
    { 'off, not animated', { false }, false, false },
    { 'on, not animated', { true }, true, false },
    { 'off, animated', { false, true }, false, true },
    { 'nil: off, not animated', { nil }, false, false },
    { 'on, animated', { true, true }, true, true },
  }, function(row)
    picture(s):stopAllActions()
    local before = #heard
    s:setOn(unpack(row[2], 1, math.max(1, #row[2])))
    eq(row[3], s:isOn(), row[1])
    eq(row[4], sliding(s), row[1])
    eq(before + 1, #heard, row[1] .. ': value-changed at once')
  end)
  raisesexactly(ferror('setOn', 2, '[no object]', 'boolean'), s.setOn, s)
  raisesexactly(ferror('setOn', 3, 'number', 'boolean'), s.setOn, s, true, 1)
  -- Touch entry points take nils as the engine's lack of a touch.
  eq(false, s:ccTouchBegan(nil, nil))
  s:ccTouchMoved(nil, nil)
  s:ccTouchEnded(nil, nil)
  s:ccTouchCancelled(nil, nil)
  eq(0, s:locationFromTouch(nil).x)
  s:setEnabled(false)
  eq(false, s:isEnabled())
  eq(CCControlStateNormal, s:getState(), 'disabling keeps the state')
  -- A switch without its picture ignores setOn and touches.
  local bare = CCControlSwitch:new_local()
  bare:setOn(true, true)
  bare:ccTouchEnded(nil, nil)
  eq(false, bare:isOn())
end)

case('potentiometer: single precision values; stepper: double', function()
  local knob = CCControlPotentiometer:create(png, png, png)
  eq('CCControlPotentiometer', tolua.type(knob))
  knob:setValue(0.1)
  eq(0.10000000149011612, knob:getValue())
  local stepper = CCControlStepper:create(sprite(), sprite())
  eq('CCControlStepper', tolua.type(stepper))
  stepper:setValue(0.1)
  eq(0.1, stepper:getValue())
  eq(true, stepper:isContinuous())
  stepper:setStepValue(0.25)
  stepper:setValueWithSendingEvent(2.75, false)
  eq(2.75, stepper:getValue())
  stepper:setWraps(true)
  stepper:setValue(-1)
  eq(100, stepper:getValue(), 'wraps to the maximum')
  eq(0, kCCControlStepperPartMinus) eq(1, kCCControlStepperPartPlus) eq(2, kCCControlStepperPartNone)
  eq('CCLabelTTF', tolua.type(stepper:getMinusLabel()))
  raisesexactly(ferror('getMinusSprite', 1, 'number', 'const CCControlStepper'), CCControlStepper.getMinusSprite, 1)
  raisesexactly(ferror('getThumbSprite', 1, 'number', 'const CCControlPotentiometer'),
                CCControlPotentiometer.getThumbSprite, 1)
end)

case('potentiometer geometry and the missing cancel entries', function()
  local knob = CCControlPotentiometer:create(png, png, png)
  local p = ccp(3, 4)
  eq(0, knob:distanceBetweenPointAndPoint(p, p))
  eq(5, knob:distanceBetweenPointAndPoint(ccp(0, 0), p))
  eq(90, knob:angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(ccp(0, 0), ccp(1, 0), ccp(0, 0),
                                                                                 ccp(0, 1)))
  raisesexactly(ferror('distanceBetweenPointAndPoint', 3, 'nil', 'value'), knob.distanceBetweenPointAndPoint,
                knob, p, nil)
  raisesexactly(ferror('setPreviousLocation', 2, 'nil', 'value'), knob.setPreviousLocation, knob, nil)
  knob:setPreviousLocation(ccp(7, 8))
  eq(7, knob:getPreviousLocation().x)
  local stepper = CCControlStepper:create(sprite(), sprite())
  for _, control in ipairs({ knob, stepper }) do
    eq(nil, control.ccTouchCancelled, tolua.type(control))
    raises("attempt to call method 'ccTouchCancelled'", function() control:ccTouchCancelled(nil, nil) end)
  end
end)

case('nulls are ignored, not read through', function()
  local knob = CCControlPotentiometer:create(png, png, png)
  knob:setThumbSprite(nil)
  knob:setProgressTimer(nil)
  knob:setValue(0.5)
  knob:potentiometerBegan(ccp(1, 1))
  knob:potentiometerMoved(ccp(2, 2))
  knob:potentiometerEnded(ccp(2, 2))
  knob:setEnabled(false)
  eq(false, knob:ccTouchBegan(nil, nil))
  knob:ccTouchMoved(nil, nil)
  knob:ccTouchEnded(nil, nil)
  eq(false, CCControlPotentiometer:new_local():initWithTrackSprite_ProgressTimer_ThumbSprite(sprite(), nil, sprite()))
  local stepper = CCControlStepper:create(sprite(), sprite())
  stepper:setMinusSprite(nil)
  stepper:setPlusLabel(nil)
  stepper:updateLayoutUsingTouchLocation(ccp(1, 1))
  stepper:setValue(50)
  stepper:startAutorepeat()
  stepper:update(0.2)
  stepper:stopAutorepeat()
  eq(false, stepper:ccTouchBegan(nil, nil))
  stepper:ccTouchMoved(nil, nil)
  stepper:ccTouchEnded(nil, nil)
  eq(nil, CCControlStepper:create(nil, sprite()))
end)

case('a stepper or button its own timer or zoom holds alone lives through the call that stops it', function()
  local function stepper() return CCControlStepper:create(sprite(), sprite()) end
  local function button() return CCControlButton:create('b', 'Arial', 8) end
  local autorepeat = function(s) s:startAutorepeat() end
  local highlight = function(b) b:setHighlighted(true) end
  selfHeldRows({
    { 'stepper disabled', stepper, autorepeat, function(s) s:setEnabled(false) end },
    { 'stepper taken off the stage', stepper, autorepeat, function(s) s:onExit() end },
    { 'stepper touch ended', stepper, autorepeat, function(s) s:ccTouchEnded(CCTouch(), nil) end },
    { 'button highlighted twice', button, highlight, function(b) b:setHighlighted(false) end },
  })
end)

case('only Lua errors come out of hostile calls', function()
  local calls, failures = hostileCalls({
    classes = { 'CCControlSwitch', 'CCControlPotentiometer', 'CCControlStepper' }, skipped = { new = true },
    makers = { switch, function() return switch(label('I'), label('O')) end,
               function() return CCControlPotentiometer:create(png, png, png) end,
               function() return CCControlStepper:create(sprite(), sprite()) end,
               function() return CCControlSwitch:new_local() end,
               function() return CCControlPotentiometer:new_local() end,
               function() return CCControlStepper:new_local() end,
               sprite, function() return label('L') end, function() return CCProgressTimer:create(sprite()) end,
               function() return CCTouch() end, function() return ccp(1, 2) end, function() return T.object() end },
    values = { png },
  })
  ok(calls - failures > 10 and failures > 0, calls .. ' calls, ' .. failures .. ' Lua errors')
end)

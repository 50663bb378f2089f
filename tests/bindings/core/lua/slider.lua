-- Slider bindings: the create chain from sprites to file names and its text, the
-- value against the range and the allowed range, a drag through the dispatcher, the
-- const self, nulls, and hostile calls that may only raise Lua errors.
local here = debug.getinfo(1, 'S').source:match('^@(.*/)')
dofile(here .. 'lib/classes.lua')
dofile(here .. 'lib/hostile.lua')

local plist, png = Sheet.write(T.dir, 'slidersheet')

local function sprite() return CCSprite:create(png) end

-- One touch object per id: the dispatcher knows a claimed touch by its object.
local touches = {}
local function touch(phase, id, x, y)
  local dispatcher = CCDirector:sharedDirector():getTouchDispatcher()
  touches[id] = touches[id] or CCTouch()
  local t, set = touches[id], CCSet:create()
  t:setTouchInfo(id, x, T.height - y)
  set:addObject(t)
  dispatcher['touches' .. phase](dispatcher, set, nil)
  return t
end

case('create: sprites first, then file names', function()
  each({
    { 'three sprites', { sprite(), sprite(), sprite() }, 'CCControlSlider' },
    { 'three file names', { png, png, png }, 'CCControlSlider' },
    { 'three nils take the sprite form and fail', { nil, nil, nil }, 'nil' },
    { 'a null sprite fails', { sprite(), nil, sprite() }, 'nil' },
  }, function(row)
    local slider = CCControlSlider:create(unpack(row[2], 1, 3))
    eq(row[3], slider and tolua.type(slider) or 'nil', row[1])
    if slider then
      eq(0, slider:getValue(), row[1])
      eq(1, slider:getMaximumValue(), row[1])
      eq(16, slider:getContentSize().width, row[1])
    end
  end)
  raisesexactly(ferror('create', 2, 'table', 'string'), CCControlSlider.create, CCControlSlider, {}, {}, {})
  ok(pcall(CCControlSlider.create, CCControlSlider, 1, 2, 3), 'three numbers take the file-name form')
  local fresh = CCControlSlider:new_local()
  eq(nil, fresh:getThumbSprite())
  eq(true, fresh:initWithSprites(sprite(), sprite(), sprite()))
  eq(false, CCControlSlider:new_local():initWithSprites(nil, sprite(), sprite()))
  raisesexactly(ferror('getValue', 1, 'number', 'const CCControlSlider'), CCControlSlider.getValue, 5)
end)

case('setValue holds the range, drags the allowed range; every set is heard', function()
  local slider = CCControlSlider:create(sprite(), sprite(), sprite())
  local heard = 0
  slider:addHandleOfControlEvent(function(_, _, event)
    eq(CCControlEventValueChanged, event)
    heard = heard + 1
  end, CCControlEventValueChanged)
  slider:setMaximumValue(10)
  slider:setMaximumAllowedValue(5)
  each({
    { 'inside', 3, 3 }, { 'above the allowed range', 8, 8 }, { 'above the maximum', 12, 10 },
    { 'below the minimum', -1, 0 }, { 'the same again', 0, 0 },
  }, function(row)
    local before = heard
    slider:setValue(row[2])
    eq(row[3], slider:getValue(), row[1])
    eq(before + 1, heard, row[1])
  end)
  eq(5, slider:getMaximumAllowedValue())
  -- A drag to the right end stops at the allowed maximum.
  local scene = CCScene:create()
  slider:setPosition(ccp(32, 32))
  scene:addChild(slider)
  runScene(scene)
  touch('Began', 1, 30, 32)
  touch('Moved', 1, 60, 32)
  touch('Ended', 1, 60, 32)
  eq(5, slider:getValue())
  local p = slider:locationFromTouch(touch('Began', 2, 60, 32))
  eq('CCPoint', tolua.type(p))
  eq(16, p.x, 'held to the track')
  touch('Ended', 2, 60, 32)
  ok(slider:isTouchInside(touch('Began', 3, 22, 32)), 'half a thumb left of the track')
  touch('Ended', 3, 22, 32)
  eq(false, slider:isTouchInside(nil))
end)

case('null sprites are ignored, not read through', function()
  local slider = CCControlSlider:create(sprite(), sprite(), sprite())
  local scene = CCScene:create()
  slider:setPosition(ccp(32, 32))
  scene:addChild(slider)
  runScene(scene)
  touch('Began', 1, 32, 32)
  slider:setThumbSprite(nil)
  slider:setBackgroundSprite(nil)
  slider:setProgressSprite(nil)
  touch('Moved', 1, 36, 32)
  touch('Ended', 1, 36, 32)
  slider:setValue(0.5)
  slider:needsLayout()
  slider:setEnabled(false)
  slider:setThumbSpriteVisible(false)
  eq(0.5, slider:getValue())
  eq(false, slider:isTouchInside(touch('Began', 2, 32, 32)))
  touch('Ended', 2, 32, 32)
end)

case('only Lua errors come out of hostile calls', function()
  local calls, failures = hostileCalls({
    classes = { 'CCControlSlider' }, skipped = { new = true },
    makers = { function() return CCControlSlider:create(sprite(), sprite(), sprite()) end,
               function() return CCControlSlider:new_local() end, sprite, function() return CCTouch() end,
               function() return T.object() end },
    values = { png },
  })
  ok(calls - failures > 10 and failures > 0, calls .. ' calls, ' .. failures .. ' Lua errors')
end)

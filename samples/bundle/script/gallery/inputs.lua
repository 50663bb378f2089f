-- The inputs scene: a slider, a switch, a stepper, a knob and an edit box, each
-- driving its part of one label that shows what they hold; each change is said too.
local sheet = require("gallery/lib/sheet")

local inputs = { title = "Inputs" }

local kKnobTrack = "image/gallery-knob-track.png"
local kKnobProgress = "image/gallery-knob-progress.png"
local kKnobThumb = "image/gallery-knob-thumb.png"
-- The switch shows its strip through this image's opaque pixels; its size is the switch's.
local kSwitchMask = "image/gallery-switch-mask.png"

-- The gallery's white texture, set when the scene is made.
local white

-- A plain sprite of a size and colour: the gallery's white texture stretched over a
-- rectangle of that many points (the texture's edge repeats).
local function plain(w, h, colour)
  local sprite = CCSprite:createWithTexture(white(), CCRect(0, 0, w, h))
  sprite:setColor(colour)
  return sprite
end

-- A sprite of a sheet frame, or a plain square when the sheet is missing.
local function framed(name, size, colour)
  if sheet.frame(name) then
    local sprite = CCSprite:createWithSpriteFrameName(name)
    sprite:setColor(colour)
    return sprite
  end
  return plain(size, size, colour)
end

local function slider()
  local s = CCControlSlider:create(plain(240, 12, ccc3(70, 80, 100)), plain(240, 12, ccc3(90, 170, 250)),
                                   framed("ball.png", 28, ccc3(255, 255, 255)))
  if s then
    s:setMaximumValue(100)
    s:setValue(25)
  end
  return s
end

local function switch(gallery)
  return CCControlSwitch:create(CCSprite:create(kSwitchMask), plain(100, 40, ccc3(60, 170, 90)),
                                plain(100, 40, ccc3(110, 110, 120)), plain(40, 40, ccc3(235, 235, 240)),
                                gallery.label("ON", 18), gallery.label("OFF", 18))
end

local function stepper()
  local s = CCControlStepper:create(plain(60, 44, ccc3(200, 200, 210)), plain(60, 44, ccc3(200, 200, 210)))
  if s then
    s:setMaximumValue(10)
    s:setValue(3)
  end
  return s
end

function inputs.create(gallery)
  white = gallery.whiteTexture
  local scene = CCScene:create()
  local size = gallery.size()
  gallery.rect(scene, 0, 0, size.width, size.height, ccc3(28, 34, 48))
  CCSpriteFrameCache:sharedSpriteFrameCache():addSpriteFramesWithFile(sheet.file)

  local label = gallery.label("", 22)
  label:setPosition(size.width * 0.5, size.height * 0.88)
  scene:addChild(label)
  local shown = { slider = 0, switch = "on", stepper = 0, knob = 0, text = "" }
  local function show()
    label:setString(string.format("slider %d   switch %s   stepper %d   knob %.2f   %s", shown.slider,
                                  shown.switch, shown.stepper, shown.knob, shown.text))
  end

  -- Each control tells the label its value on every change, and says it.
  local function add(name, control, x, y, read)
    if not control then
      gallery.say("an input control could not be made")
      return
    end
    control:setPosition(x, y)
    scene:addChild(control)
    control:addHandleOfControlEvent(function()
      read(control)
      show()
      local value = shown[name]
      gallery.say("%s %s", name, type(value) == "number" and string.format("%.2f", value) or value)
    end, CCControlEventValueChanged)
    read(control)
  end
  add("slider", slider(), size.width * 0.5, size.height * 0.74, function(c) shown.slider = c:getValue() end)
  add("switch", switch(gallery), size.width * 0.3, size.height * 0.58, function(c) shown.switch = c:isOn() and "on" or "off" end)
  add("stepper", stepper(), size.width * 0.7, size.height * 0.58, function(c) shown.stepper = c:getValue() end)
  local knob = CCControlPotentiometer:create(kKnobTrack, kKnobProgress, kKnobThumb)
  add("knob", knob, size.width * 0.5, size.height * 0.38, function(c) shown.knob = c:getValue() end)
  if knob then knob:setValue(0.25) end
  show()

  -- The edit box in the band below the knob: what is typed into it joins the label.
  local box = CCEditBox:create(CCSize(360, 48), CCScale9Sprite:create())
  if box then
    gallery.rect(scene, size.width * 0.5 - 180, size.height * 0.16 - 24, 360, 48, ccc3(60, 70, 92))
    box:setPosition(size.width * 0.5, size.height * 0.16)
    box:setPlaceHolder("tap and type")
    box:setMaxLength(24)
    box:setReturnType(kKeyboardReturnTypeDone)
    box:registerScriptEditBoxHandler(function(event)
      shown.text = box:getText()
      show()
      if event == "began" then gallery.say("editing") end
      if event == "ended" then gallery.say("typed %s", shown.text) end
    end)
    scene:addChild(box)
  else
    gallery.say("the edit box could not be made")
  end
  show()

  gallery.listen(scene, function() end)
  return scene
end

return inputs

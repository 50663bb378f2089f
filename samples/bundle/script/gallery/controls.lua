-- The controls scene: buttons in their states (normal, highlighted, disabled,
-- selected), each look a colour tinting the gallery's neutral nine-slice frame, one
-- counting its taps, and the colour picker tinting a sprite as its ring and disc move.
local controls = { title = "Controls" }

local kSheet = "image/gallery.plist"

-- A button on the gallery's neutral frame, tinted by state: blue, orange while pressed,
-- grey when disabled.
local function button(gallery, title, x, y)
  local b = CCControlButton:create(gallery.label(title), gallery.frame(ccc3(70, 110, 200)))
  if not b then return nil end
  b:setBackgroundSpriteForState(gallery.frame(ccc3(240, 170, 60)), CCControlStateHighlighted)
  b:setBackgroundSpriteForState(gallery.frame(ccc3(90, 90, 90)), CCControlStateDisabled)
  b:setTitleColorForState(ccc3(160, 160, 160), CCControlStateDisabled)
  b:setPreferredSize(CCSize(150, 44))
  b:setPosition(x, y)
  return b
end

function controls.create(gallery)
  local scene = CCScene:create()
  local size = gallery.size()
  scene:addChild(CCLayerGradient:create(ccc4(30, 40, 60, 255), ccc4(60, 30, 50, 255)))
  CCSpriteFrameCache:sharedSpriteFrameCache():addSpriteFramesWithFile(kSheet)

  -- A button per state; the first counts its taps.
  local taps = 0
  local tapper = button(gallery, "Tap me", size.width * 0.22, size.height * 0.82)
  if tapper then
    scene:addChild(tapper)
    tapper:addHandleOfControlEvent(function()
      taps = taps + 1
      tapper:setTitleForState(CCString:create("Taps " .. taps), CCControlStateNormal)
      gallery.say("button tapped %d", taps)
    end, CCControlEventTouchUpInside)
  end
  local highlighted = button(gallery, "Pressed", size.width * 0.22, size.height * 0.66)
  if highlighted then
    scene:addChild(highlighted)
    highlighted:setZoomOnTouchDown(false)
    highlighted:setHighlighted(true)
  end
  local disabled = button(gallery, "Disabled", size.width * 0.22, size.height * 0.50)
  if disabled then
    scene:addChild(disabled)
    disabled:setEnabled(false)
  end
  local selected = button(gallery, "Selected", size.width * 0.22, size.height * 0.34)
  if selected then
    scene:addChild(selected)
    -- Selecting a button leaves it in its normal state: its selected look, green, is
    -- given as its normal background.
    selected:setSelected(true)
    selected:setBackgroundSpriteForState(gallery.frame(ccc3(60, 170, 100)), CCControlStateNormal)
  end

  -- A wide nine-slice panel behind the tinted sprite.
  local panel = gallery.frame(ccc3(230, 230, 230))
  if panel then
    panel:setPreferredSize(CCSize(120, 60))
    panel:setPosition(size.width * 0.22, size.height * 0.14)
    scene:addChild(panel)
  end
  local tinted = CCSprite:createWithSpriteFrameName("star.png")
  if tinted then
    tinted:setScale(3)
    tinted:setPosition(size.width * 0.22, size.height * 0.14)
    scene:addChild(tinted)
  end

  -- The colour picker tints the star.
  local picker = CCControlColourPicker:create()
  if picker then
    picker:setPosition(size.width * 0.68, size.height * 0.5)
    scene:addChild(picker)
    local function tint()
      local c = picker:getColor()
      if tinted then tinted:setColor(ccc3(c.r, c.g, c.b)) end
    end
    picker:addHandleOfControlEvent(tint, CCControlEventValueChanged)
    picker:setColor(ccc3(255, 200, 40))
    tint()
  else
    gallery.say("the colour picker's sheet is missing")
  end
  gallery.listen(scene, function() end)
  return scene
end

return controls

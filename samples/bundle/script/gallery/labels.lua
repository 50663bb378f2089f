-- The labels scene: TrueType labels (plain, shadowed, outlined), a bitmap-font label
-- wrapped and centred, a char-map label counting frames, over a gradient with a
-- colour band, and a text field that takes the keyboard when touched.
local labels = { title = "Labels" }

local kFont = "font/gallery-font.fnt"
local kDigits = "font/gallery-digits.plist"

function labels.create(gallery)
  local scene = CCScene:create()
  local size = gallery.size()
  scene:addChild(CCLayerGradient:create(ccc4(40, 30, 80, 255), ccc4(10, 60, 70, 255)))
  local band = CCLayerColor:create(ccc4(200, 120, 40, 160), size.width, size.height * 0.12)
  band:setPosition(0, size.height * 0.44)
  scene:addChild(band)

  -- TrueType labels in the default font, whatever font they name.
  -- The size given to create plays no part; setFontSize sizes one label.
  local plain = CCLabelTTF:create("TrueType", "Any Font", 18)
  plain:setFontSize(32)
  plain:setPosition(size.width / 2, size.height * 0.88)
  scene:addChild(plain)
  local shadow = CCLabelTTF:create("Shadow", "", 18)
  shadow:setFontSize(26)
  shadow:setStyle(kCCLabelTTFStyleShadow)
  shadow:setPosition(size.width * 0.3, size.height * 0.78)
  scene:addChild(shadow)
  local outline = CCLabelTTF:create("Outline", "", 18)
  outline:setFontSize(26)
  outline:setStyle(kCCLabelTTFStyleOutline, ccc3(255, 60, 60))
  outline:setPosition(size.width * 0.7, size.height * 0.78)
  scene:addChild(outline)

  -- The bitmap font, wrapped to most of the width and centred.
  local bitmap = CCLabelBMFont:create("BITMAP FONT LABELS WRAP THEIR WORDS AND CENTRE EACH LINE", kFont,
                                      size.width * 0.8, kCCTextAlignmentCenter)
  if bitmap then
    bitmap:setScale(2)  -- wrapped at the scaled width
    bitmap:setColor(ccc3(255, 230, 120))
    bitmap:setPosition(size.width / 2, size.height * 0.66)
    scene:addChild(bitmap)
  end

  -- The char-map label on the band: the frame count.
  local digits = CCLabelAtlas:create("0", kDigits)
  if digits then
    digits:setScale(2)
    digits:setPosition(size.width * 0.1, size.height * 0.46)
    scene:addChild(digits)
    local frames = 0
    scene:scheduleUpdateWithPriorityLua(function()
      frames = frames + 1
      digits:setString(tostring(frames))
    end, 0)
  end

  -- The text field: a touch gives it the keyboard.
  local field = CCTextFieldTTF:textFieldWithPlaceHolder("Touch to type", "", 16)
  field:setMaxLens(16)
  field:setFontSize(24)
  field:setPosition(size.width / 2, size.height * 0.25)
  scene:addChild(field)
  gallery.listen(scene, function(x, y)
    if math.abs(y - size.height * 0.25) < 20 then field:attachWithIME() else field:detachWithIME() end
  end)
  return scene
end

return labels

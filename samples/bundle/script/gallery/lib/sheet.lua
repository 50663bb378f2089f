-- The bundle's sprite sheet as the gallery's scenes use it: its file, its frames by
-- name and enlarged sprites of them.
local sheet = { file = "image/gallery.plist" }

-- A frame of the sheet, nil until the sheet's frames are loaded.
function sheet.frame(name)
  return CCSpriteFrameCache:sharedSpriteFrameCache():spriteFrameByName(name)
end

-- A sprite of a sheet frame, three times enlarged, at (x, y) in parent.
function sheet.sprite(parent, name, x, y)
  local s = CCSprite:createWithSpriteFrame(sheet.frame(name))
  s:setScale(3)
  s:setPosition(x, y)
  parent:addChild(s)
  return s
end

return sheet

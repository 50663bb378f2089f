-- Fixture of the sprite tests: a 16 x 16 sheet of four 8 x 8 opaque quadrants, red
-- (top left), green (top right), blue (bottom left) and white (bottom right), written
-- as a PNG with a property list naming each quadrant.
Sheet = {
  colours = { red = { 255, 0, 0 }, green = { 0, 255, 0 }, blue = { 0, 0, 255 }, white = { 255, 255, 255 } },
  rects = { red = { 0, 0 }, green = { 8, 0 }, blue = { 0, 8 }, white = { 8, 8 } },
}

local function pixels()
  local rows = {}
  for y = 0, 15 do
    local row = {}
    for x = 0, 15 do
      local name = (y < 8) and ((x < 8) and 'red' or 'green') or ((x < 8) and 'blue' or 'white')
      local c = Sheet.colours[name]
      row[#row + 1] = string.char(c[1], c[2], c[3], 255)
    end
    rows[#rows + 1] = table.concat(row)
  end
  return table.concat(rows)
end

local function key(k, v) return '<key>' .. k .. '</key><string>' .. v .. '</string>' end

-- Writes base.png and base.plist into dir; returns the plist's and the image's paths.
function Sheet.write(dir, base)
  local png, plist = dir .. base .. '.png', dir .. base .. '.plist'
  local image = CCImage()
  local bytes = pixels()
  assert(image:initWithImageData(bytes, #bytes, CCImage.kFmtRawData, 16, 16, 8))
  assert(image:saveToFile(png, false))
  local frames = {}
  for name, at in pairs(Sheet.rects) do
    frames[#frames + 1] = '<key>' .. name .. '.png</key><dict>' ..
      key('frame', string.format('{{%d,%d},{8,8}}', at[1], at[2])) .. key('offset', '{0,0}') ..
      key('sourceSize', '{8,8}') .. '</dict>'
  end
  local f = assert(io.open(plist, 'wb'))
  f:write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>',
          '<key>frames</key><dict>', table.concat(frames), '</dict>',
          '<key>metadata</key><dict>', key('format', '1'), key('textureFileName', base .. '.png'), '</dict>',
          '</dict></plist>\n')
  f:close()
  return plist, png
end

-- TMX fixtures of the tile-map suites and the gallery: GIDs as plain base64 tile data,
-- and a map of 8-pixel tiles over the sprite sheet's image (its four quadrants are
-- GIDs 1 to 4: red, green, blue, white).
Tmx = {}

local alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/'

local function base64(bytes)
  local out = {}
  for i = 1, #bytes, 3 do
    local a, b, c = bytes:byte(i, i + 2)
    local n = a * 65536 + (b or 0) * 256 + (c or 0)
    local chars = {}
    for k = 3, 0, -1 do
      local v = math.floor(n / 64 ^ k) % 64
      chars[#chars + 1] = alphabet:sub(v + 1, v + 1)
    end
    if not b then chars[3], chars[4] = '=', '=' elseif not c then chars[4] = '=' end
    out[#out + 1] = table.concat(chars)
  end
  return table.concat(out)
end

-- GIDs (numbers up to 2^32 - 1) as little-endian bytes in base64.
function Tmx.data(gids)
  local bytes = {}
  for _, g in ipairs(gids) do
    for _ = 1, 4 do
      bytes[#bytes + 1] = string.char(g % 256)
      g = math.floor(g / 256)
    end
  end
  return '<data encoding="base64">' .. base64(table.concat(bytes)) .. '</data>'
end

-- A map document: layers = { { name, gids }, ... }, w x h tiles of 8 pixels.
function Tmx.map(image, w, h, layers, extra, orientation)
  local parts = {
    string.format('<map version="1.0" orientation="%s" width="%d" height="%d" tilewidth="8" tileheight="8">',
                  orientation or 'orthogonal', w, h),
    '<properties><property name="title" value="fixture"/></properties>',
    string.format('<tileset firstgid="1" name="sheet" tilewidth="8" tileheight="8"><image source="%s"/></tileset>',
                  image),
  }
  for _, layer in ipairs(layers) do
    parts[#parts + 1] = string.format('<layer name="%s" width="%d" height="%d">%s</layer>', layer[1], w, h,
                                      Tmx.data(layer[2]))
  end
  parts[#parts + 1] = extra or ''
  parts[#parts + 1] = '</map>'
  return table.concat(parts, '\n')
end

function Tmx.write(path, text)
  local f = assert(io.open(path, 'wb'))
  f:write(text)
  f:close()
  return path
end

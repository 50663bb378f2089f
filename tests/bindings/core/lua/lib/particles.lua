-- Fixture of the particle suites: an 8 x 8 white image and designer property lists
-- naming it, written into the test's folder.
Particles = {}

local function key(k, v) return '<key>' .. k .. '</key><string>' .. v .. '</string>' end

-- Writes base.png (white, opaque) into dir; returns its path.
function Particles.image(dir, base)
  local png = dir .. base .. '.png'
  local bytes = string.rep(string.char(255, 255, 255, 255), 64)
  local image = CCImage()
  assert(image:initWithImageData(bytes, #bytes, CCImage.kFmtRawData, 8, 8, 8))
  assert(image:saveToFile(png, false))
  return png
end

-- Writes base.plist: a gravity emitter of `total` white particles of size 8 living
-- 5 s at (x, y), its image the file named; returns its path.
function Particles.plist(dir, base, image, total, x, y)
  local keys = {
    maxParticles = total, angle = 90, angleVariance = 0, duration = -1,
    blendFuncSource = 770, blendFuncDestination = 771,
    startColorRed = 1, startColorGreen = 1, startColorBlue = 1, startColorAlpha = 1,
    finishColorRed = 1, finishColorGreen = 1, finishColorBlue = 1, finishColorAlpha = 1,
    startParticleSize = 8, finishParticleSize = -1,
    sourcePositionx = x, sourcePositiony = y, sourcePositionVariancex = 3, sourcePositionVariancey = 3,
    emitterType = 0, speed = 0, particleLifespan = 5, textureFileName = image,
  }
  local body = {}
  for k, v in pairs(keys) do body[#body + 1] = key(k, tostring(v)) end
  local path = dir .. base .. '.plist'
  local f = assert(io.open(path, 'wb'))
  f:write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>', table.concat(body),
          '</dict></plist>\n')
  f:close()
  return path
end

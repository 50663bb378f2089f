-- The particles scene: the eleven presets side by side, small, each in its own cell
-- above its name, and a designer's particle file (its image embedded in it) whose
-- emitter follows the touch. The explosion bursts again every two seconds.
local particles = { title = "Particles" }

local kFile = "image/gallery-particle.plist"
local kPresets = {
  "CCParticleFire", "CCParticleFireworks", "CCParticleSun", "CCParticleGalaxy",
  "CCParticleFlower", "CCParticleMeteor", "CCParticleSpiral", "CCParticleExplosion",
  "CCParticleSmoke", "CCParticleSnow", "CCParticleRain",
}
local kColumns = 4
local kScale = 0.3

-- The index tile's picture: a small sun.
function particles.icon(gallery, scene, x, y)
  local sun = CCParticleSun:create()
  if not sun then return end
  sun:setPosition(x, y)
  sun:setScale(0.5)
  scene:addChild(sun)
end

-- One preset scaled into the cell whose centre is (x, y); the wide ones narrowed.
local function place(scene, name, x, y, cell)
  local preset = _G[name]:create()
  if not preset then return nil end
  preset:setScale(kScale)
  preset:setPosition(x, y - cell / 3)
  local var = preset:getPosVar()
  preset:setPosVar(ccp(math.min(var.x, cell), var.y))
  if name == "CCParticleSnow" or name == "CCParticleRain" then
    preset:setPosition(x, y + cell / 2)
    preset:setGravity(ccp(0, -60))
  end
  scene:addChild(preset)
  return preset
end

function particles.create(gallery)
  local scene = CCScene:create()
  local size = gallery.size()
  gallery.rect(scene, 0, 0, size.width, size.height, ccc3(12, 14, 24))

  -- The presets: a grid over the top two thirds.
  local rows = math.ceil(#kPresets / kColumns)
  local cellW, cellH = size.width / kColumns, size.height * 0.66 / rows
  local explosion
  for i, name in ipairs(kPresets) do
    local column, row = (i - 1) % kColumns, math.floor((i - 1) / kColumns)
    local x = cellW * (column + 0.5)
    local y = size.height - cellH * (row + 0.5)
    local preset = place(scene, name, x, y, math.min(cellW, cellH))
    local caption = gallery.label(string.sub(name, #"CCParticle" + 1), 20)
    caption:setPosition(x, y - cellH / 2 + 16)
    scene:addChild(caption, 2)
    if name == "CCParticleExplosion" then explosion = preset end
  end

  -- The designer's file below them; the touch moves its emitter.
  local emitter = CCParticleSystemQuad:create(kFile)
  if emitter then
    emitter:setPosition(size.width / 2, size.height * 0.15)
    scene:addChild(emitter, 1)
    local caption = gallery.label("a designer's file: touch to move it", 20)
    caption:setPosition(size.width / 2, size.height * 0.04)
    scene:addChild(caption, 2)
    gallery.listen(scene, function(x, y) emitter:setPosition(x, y) end)
  else
    gallery.say("particles: %s did not load", kFile)
  end

  local elapsed = 0
  scene:scheduleUpdateWithPriorityLua(function(dt)
    elapsed = elapsed + dt
    if elapsed > 2 and explosion then
      elapsed = 0
      explosion:resetSystem()
    end
  end, 0)
  return scene
end

return particles

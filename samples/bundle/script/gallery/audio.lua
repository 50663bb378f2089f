-- The audio scene: background music looping from the start, a tap anywhere plays an
-- effect, the middle tile pauses and resumes the music, the tiles either side turn its
-- volume down and up (a bar shows it); each tile is named by what it does. The music
-- stops when the scene is left.
local audio = { title = "Audio" }

local kMusic = "sound/gallery-music.ogg"
local kTap = "sound/gallery-tap.wav"
local kStep = 0.2

function audio.create(gallery)
  local engine = SimpleAudioEngine:sharedEngine()
  local scene = CCScene:create()
  local size = gallery.size()
  gallery.rect(scene, 0, 0, size.width, size.height, ccc3(20, 40, 50))

  -- Three tiles along the middle: down, pause/resume, up.
  local tileW, tileH, y = size.width / 4, size.height / 6, size.height * 0.45
  local colours = { ccc3(60, 120, 200), ccc3(200, 160, 60), ccc3(60, 200, 120) }
  local names = { "Quieter", "Pause", "Louder" }
  local tiles = {}
  for i = 1, 3 do
    local x = size.width * (i - 0.5) / 3 - tileW / 2
    local name = gallery.label(names[i])
    name:setPosition(x + tileW / 2, y + tileH / 2)
    tiles[i] = { x = x, sprite = gallery.rect(scene, x, y, tileW, tileH, colours[i]), name = name }
    scene:addChild(name)
  end
  local hint = gallery.label("tap anywhere for a sound; the tiles set the music")
  hint:setPosition(size.width / 2, y + tileH + 48)
  scene:addChild(hint)
  -- The volume bar under the tiles, named under it.
  local barY = size.height * 0.3
  local caption = gallery.label("music volume")
  caption:setPosition(size.width / 2, barY - 24)
  scene:addChild(caption)
  gallery.rect(scene, size.width * 0.1, barY, size.width * 0.8, 8, ccc3(60, 60, 60))
  local bar = gallery.rect(scene, size.width * 0.1, barY, size.width * 0.8, 8, ccc3(230, 230, 230))
  local function showVolume()
    bar:setScaleX(math.max(engine:getBackgroundMusicVolume(), 0.01) * size.width * 0.4)
  end

  local paused = false
  local function toggle()
    if paused then engine:resumeBackgroundMusic() else engine:pauseBackgroundMusic() end
    paused = not paused
    tiles[2].sprite:setOpacity(paused and 120 or 255)
    tiles[2].name:setString(paused and "Play" or "Pause")
    gallery.say("music %s", paused and "paused" or "playing")
  end
  local function volume(delta)
    engine:setBackgroundMusicVolume(engine:getBackgroundMusicVolume() + delta)
    showVolume()
    gallery.say("music volume %.1f", engine:getBackgroundMusicVolume())
  end

  engine:setBackgroundMusicVolume(0.8)
  engine:playBackgroundMusic(kMusic, true)
  engine:preloadEffect(kTap)
  showVolume()

  gallery.listen(scene, function(x, ty)
    engine:playEffect(kTap)
    if ty < y or ty > y + tileH then return end
    for i, tile in ipairs(tiles) do
      if x >= tile.x and x <= tile.x + tileW then
        if i == 2 then toggle() else volume(i == 1 and -kStep or kStep) end
      end
    end
  end)
  if scene.registerScriptHandler then
    scene:registerScriptHandler(function(event)
      if event == "exit" then
        engine:stopBackgroundMusic()
        engine:stopAllEffects()
      end
    end)
  end
  return scene
end

return audio

-- The scene-file scene: a generated ".ccbi" (ccb/gallery-scene.ccbi, made by the
-- repository's scene-file writer) read through a layer proxy whose hook serves every
-- callback by name. Its timelines play by themselves: a star fades in turning, then
-- swells and shrinks for ever beside a spinning badge from a nested file; the ball
-- (a menu item), the button (a control) and the timelines' callbacks reach the Lua
-- handlers below, which count them in the file's own title label.
local scenefile = { title = "Scene file" }

local sheet = require("gallery/lib/sheet")

local kFile = "ccb/gallery-scene.ccbi"

-- Reads the file with a hooked proxy as its owner. handlers.<selector>(sender) serve
-- the menu item, control and timeline callbacks; the file's named nodes land in the
-- members table. Returns the root (nil when the file cannot be read) and the reader.
local function read(proxy, handlers, members, size)
  local names = { menu = {}, control = {}, node = {} }
  local kinds = {
    onResolveCCBCCMenuItemSelector = names.menu,
    onResolveCCBCCControlSelector = names.control,
    onResolveCCBCCCallFuncSelector = names.node,
    onMenuItem = names.menu,
    onControl = names.control,
    onCallfuncN = names.node,
  }
  proxy:hook(function(event, a, b, c)
    local byIndex = kinds[event]
    if event:sub(1, 9) == "onResolve" then
      if not handlers[b] then return 0 end
      byIndex[a] = b
      return 1
    elseif byIndex then
      local handler = handlers[byIndex[a]]
      if handler then handler(b, c) end
    elseif event == "onAssignCCBMemberVariable" then
      members[b] = c
      return 1
    end
    return 0
  end)
  local reader = CCBReader:new_local(CCNodeLoaderLibrary:newDefaultCCNodeLoaderLibrary())
  return reader:readNodeGraphFromFile(kFile, proxy, size), reader
end

function scenefile.create(gallery)
  CCSpriteFrameCache:sharedSpriteFrameCache():addSpriteFramesWithFile(sheet.file)
  local scene = CCScene:create()
  local size = gallery.size()
  local proxy = CCBLayerProxy:create()
  scene:addChild(proxy)
  local members, counts = {}, { ball = 0, button = 0, pulse = 0 }

  local function show()
    if members.title then
      members.title:setString(string.format("ball %d  button %d  pulse %d", counts.ball, counts.button, counts.pulse))
    end
  end
  local handlers = {
    onBall = function() counts.ball = counts.ball + 1 show() gallery.say("scene file: the ball") end,
    onButton = function(_, event) counts.button = counts.button + 1 show() gallery.say("scene file: the button (%d)", event) end,
    onStarShown = function() gallery.say("scene file: the star is shown") end,
    onPulse = function()
      counts.pulse = counts.pulse + 1
      show()
      if counts.pulse == 1 then gallery.say("scene file: the first pulse") end
    end,
  }
  local root, reader = read(proxy, handlers, members, CCSizeMake(size.width, size.height))
  if not root then
    gallery.say("scene file: %s could not be read", kFile)
    local label = gallery.label("no scene file")
    label:setPosition(size.width / 2, size.height / 2)
    scene:addChild(label)
    return scene
  end
  proxy:addChild(root)

  -- The end of each timeline, told by a delegate the proxy's hook keeps alive.
  local delegate = CCBAnimationManagerDelegateProxy:new_local()
  delegate:hook(function(_, name) gallery.say("scene file: timeline %s ran to its end", name) end)
  handlers.delegate = delegate
  reader:getAnimationManager():setDelegate(delegate)
  return scene
end

return scenefile

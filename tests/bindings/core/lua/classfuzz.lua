-- Hostile calls on the engine classes' bound functions: every function of the
-- director, defaults, node, texture, sprite, scheduler, layer, atlas node and shader
-- families called many times with values of every kind from a fixed seed (NaN, huge
-- and negative numbers, strings with zero bytes, tables, functions, class tables,
-- live objects of every class and values of destroyed ones). Only Lua errors may
-- come out; the sanitizers watch for anything else. The run time's own metamethods
-- (__gc, __index, ...) are no bound functions and are left out.
dofile(debug.getinfo(1, 'S').source:match('^@(.*/)') .. 'lib/classes.lua')

local kClasses = { 'CCApplication', 'CCTouchDispatcher', 'CCDirector', 'CCUserDefault', 'CCNotificationCenter',
                   'CCImage', 'CCNode', 'CCNodeRGBA', 'ccTexParams', 'CCTexture2D', 'CCTextureAtlas',
                   'CCTextureCache', 'CCSprite', 'CCSpriteBatchNode', 'CCSpriteFrame', 'CCSpriteFrameCache',
                   'CCLayer', 'CCScene', 'CCTimer', 'CCScheduler', 'CCAtlasNode', 'CCCamera', 'CCShaderCache',
                   'CCGLProgram' }
-- Calls that end the run (popScene of the last scene ends it too) or write outside the
-- test's folder, and new, whose objects
-- belong to the script until it deletes them (new_local stands for it).
local kSkipped = { new = true, endToLua = true, popScene = true, flush = true, setStringForKey = true, setBoolForKey = true,
                   setIntegerForKey = true, setFloatForKey = true, setDoubleForKey = true, saveToFile = true,
                   purgeSharedUserDefault = true, setDisplayStats = true }

-- A minimal standard generator: its products stay exact in a Lua number.
local seed = 12345
local function random(n)
  seed = (seed * 16807) % 2147483647
  return math.floor(seed / 2147483647 * n) + 1
end

local plist, png = Sheet.write(T.dir, 'fuzz')

-- A fresh set of values of every kind, objects of every class among them (a maker
-- that gives nil, after the calls before emptied a cache, adds nothing).
local function values()
  local pool = { 0, 1, 2, 3, -1, 2.5, -7.9, 0 / 0, 1 / 0, -1 / 0, 2 ^ 31, 2 ^ 32 + 3, -2 ^ 63, 1e300, 29, 255,
                 256, 65536, '', 'x', '12', 'a\0b', string.rep('z', 300), png, plist, 'red.png',
                 'ShaderPositionColor', true, false, {}, { 1, 2 }, print, function() end,
                 coroutine.create(function() end), CCNode, CCSprite, CCObject }
  local makers = {
    function() return CCNode:create() end, function() return CCNodeRGBA:create() end,
    function() return CCSprite:create(png) end, function() return CCSprite:createWithSpriteFrameName('red.png') end,
    function() return CCSpriteBatchNode:create(png) end, function() return CCLayer:create() end,
    function() return CCScene:create() end, function() return CCAtlasNode:create(png, 8, 8, 4) end,
    function() return CCTextureCache:sharedTextureCache():addImage(png) end,
    function() return CCTextureAtlas:create(png, 4) end,
    function() return CCTextureAtlas:create(png, 4):getQuads() end,
    function() return CCSpriteFrame:create(png, CCRectMake(0, 0, 8, 8)) end,
    function() return CCSpriteFrameCache:sharedSpriteFrameCache() end,
    function() return CCTextureCache:sharedTextureCache() end, function() return CCShaderCache:sharedShaderCache() end,
    function() return CCNotificationCenter:sharedNotificationCenter() end,
    function() return CCUserDefault:sharedUserDefault() end, function() return CCApplication:sharedApplication() end,
    function() return CCImage() end, function() return ccTexParams() end, function() return CCCamera() end,
    function() return CCGLProgram() end, function() return CCDirector:sharedDirector() end,
    function() return CCDirector:sharedDirector():getScheduler() end,
    function() return CCDirector:sharedDirector():getTouchDispatcher() end,
    function() return CCTimer:timerWithScriptHandler(function() end, 1) end, function() return T.object() end,
    function() return ccp(1, 2) end, function() return CCSizeMake(3, 4) end,
    function() return CCRectMake(0, 0, 8, 8) end, function() return ccc3(1, 2, 3) end,
    function() return CCNodeRGBA:create():getColor() end,
  }
  for _, make in ipairs(makers) do
    local okMake, v = pcall(make)
    if okMake and v ~= nil then pool[#pool + 1] = v end
  end
  return pool
end

-- Whether v is an object of the class or of one derived from it (a class table is the
-- metatable of its objects, and its base's table is its own metatable).
local function isa(v, class)
  if type(v) ~= 'userdata' then return false end
  local mt = getmetatable(v)
  while mt do
    if mt == class then return true end
    mt = getmetatable(mt)
  end
  return false
end

case('only Lua errors come out of hostile calls', function()
  local calls, failures = 0, 0
  for round = 1, 6 do
    local pool = values()
    T.step(1) -- the unowned objects of the previous round are destroyed: their values stay
    for _, name in ipairs(kClasses) do
      local class = _G[name]
      local names = {}
      for key, fn in pairs(class) do
        if type(fn) == 'function' and type(key) == 'string' and key:sub(1, 1) ~= '.' and key:sub(1, 2) ~= '__' and not kSkipped[key] then
          names[#names + 1] = key
        end
      end
      table.sort(names)
      local selves = {}
      for _, v in ipairs(pool) do
        if isa(v, class) then selves[#selves + 1] = v end
      end
      for _, key in ipairs(names) do
        for _ = 1, 8 do
          local args = {}
          local first = random(4)
          if first == 1 then
            args[1] = class
          elseif first == 2 then
            args[1] = pool[random(#pool)]
          else
            args[1] = selves[random(#selves)] or class
          end
          for i = 2, 5 do args[i] = pool[random(#pool)] end
          -- The same values at every count, so that the count a function takes comes up.
          for n = 0, 4 do
            local okCall = pcall(class[key], unpack(args, 1, n + 1))
            calls = calls + 1
            if not okCall then failures = failures + 1 end
          end
        end
      end
    end
    if CCDirector:sharedDirector():getRunningScene() == nil then runScene(CCScene:create()) end
    T.step(1)
  end
  ok(calls - failures > 1000 and failures > 0, calls .. ' calls, ' .. failures .. ' Lua errors')
end)

-- Hostile calls on the engine classes' bound functions: every function of the
-- director, defaults, node, texture, sprite, scheduler, layer, atlas node and shader
-- families called many times with values of every kind from a fixed seed (NaN, huge
-- and negative numbers, strings with zero bytes, tables, functions, class tables,
-- live objects of every class and values of destroyed ones). Only Lua errors may
-- come out; the sanitizers watch for anything else. The run time's own metamethods
-- (__gc, __index, ...) are no bound functions and are left out.
local here = debug.getinfo(1, 'S').source:match('^@(.*/)')
dofile(here .. 'lib/classes.lua')
dofile(here .. 'lib/hostile.lua')

local kClasses = { 'CCApplication', 'CCTouchDispatcher', 'CCDirector', 'CCUserDefault', 'CCNotificationCenter',
                   'CCImage', 'CCNode', 'CCNodeRGBA', 'ccTexParams', 'CCTexture2D', 'CCTextureAtlas',
                   'CCTextureCache', 'CCSprite', 'CCSpriteBatchNode', 'CCSpriteFrame', 'CCSpriteFrameCache',
                   'CCLayer', 'CCScene', 'CCTimer', 'CCScheduler', 'CCAtlasNode', 'CCCamera', 'CCShaderCache',
                   'CCGLProgram' }
-- Calls that end the run (popScene of the last scene ends it too) or write outside the
-- test's folder, and new (new_local stands for it: the same object, given back when
-- Lua collects its value).
local kSkipped = { new = true, endToLua = true, popScene = true, flush = true, setStringForKey = true, setBoolForKey = true,
                   setIntegerForKey = true, setFloatForKey = true, setDoubleForKey = true, saveToFile = true,
                   purgeSharedUserDefault = true, setDisplayStats = true }

local plist, png = Sheet.write(T.dir, 'fuzz')

-- Objects of every class (a maker that gives nil, after the calls before emptied a
-- cache, adds nothing).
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

case('only Lua errors come out of hostile calls', function()
  local calls, failures = hostileCalls({
    classes = kClasses, makers = makers, skipped = kSkipped,
    values = { png, plist, 'red.png', 'ShaderPositionColor', CCSprite },
    afterRound = function()
      if CCDirector:sharedDirector():getRunningScene() == nil then runScene(CCScene:create()) end
    end,
  })
  ok(calls - failures > 1000 and failures > 0, calls .. ' calls, ' .. failures .. ' Lua errors')
end)

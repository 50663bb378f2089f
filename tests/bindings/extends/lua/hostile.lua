-- Hostile calls on every class of the extension module: wrong types, nil, NaN, huge
-- numbers, destroyed objects. Only Lua errors may come out.
local here = debug.getinfo(1, 'S').source:match('^@(.*/)')
dofile(here .. 'lib/classes.lua')
dofile(here .. 'lib/hostile.lua')

case('only Lua errors come out of hostile calls', function()
  local scenePath = T.scene('hostile.ccbi')
  local calls, failures = hostileCalls({
    classes = { 'CCBLayerProxy', 'CCLayerLoader', 'CCBLayerLoaderProxy', 'CCNodeLoaderLibrary',
                'CCNodeLoaderLibraryProxy', 'CCBAnimationManager', 'CCBAnimationManagerDelegateProxy', 'CCBReader',
                'CCScrollViewExDelegate', 'CCScrollViewEx', 'CCTableViewCellEx', 'CCTableViewEx', 'CCTableViewProxy',
                'CCGLProgramProxy' },
    values = { scenePath, 'missing.ccbi' },
    makers = {
      function() return CCBLayerProxy:create() end,
      function() return CCNodeLoaderLibrary:newDefaultCCNodeLoaderLibrary() end,
      function() return CCNodeLoaderLibraryProxy:newDefaultCCNodeLoaderLibrary() end,
      function() return CCBLayerLoaderProxy:loader() end,
      function() return CCLayerLoader:loader() end,
      function() return CCBReader:new_local(CCNodeLoaderLibrary:newDefaultCCNodeLoaderLibrary()) end,
      function() return CCBReader:new_local() end,
      function() return CCBAnimationManagerDelegateProxy:new_local() end,
      function()
        local reader = CCBReader:new_local(CCNodeLoaderLibrary:newDefaultCCNodeLoaderLibrary())
        reader:readNodeGraphFromFile(scenePath, CCBLayerProxy:create())
        return reader:getAnimationManager()
      end,
      function() return CCScrollViewEx:create(CCSizeMake(40, 40)) end,
      function() return CCScrollViewEx:new_local() end,
      function() return CCTableViewCellEx:create() end,
      function() return CCTableViewProxy:create() end,
      function() return CCTableViewEx:create(CCTableViewProxy:create(), CCSizeMake(40, 40)) end,
      function() return CCScale9Sprite:create() end,
      function() return CCSizeMake(10, 10) end,
      function() return ccp(3, 4) end,
    },
    -- new makes what only the script's delete frees (a leak the pass would make);
    -- the shared library's purge is left to the cases.
    skipped = { new = true, purgeSharedCCNodeLoaderLibrary = true },
    rounds = 3,
  })
  ok(calls > 1000, 'calls made')
  ok(failures > 0, 'some raised')
end)

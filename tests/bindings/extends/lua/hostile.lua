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
    -- new makes what only the script's delete frees, and a library's purge without
    -- release lets go of loaders it does not free (leaks the pass would make); the
    -- shared library's purge is left to the cases.
    skipped = { new = true, purge = true, purgeSharedCCNodeLoaderLibrary = true },
    rounds = 3,
  })
  ok(calls > 1000, 'calls made')
  ok(failures > 0, 'some raised')
end)

-- Every function of every class called on a live object (or the class table) with
-- nil in each argument position after it, and with a live value of each kind there:
-- nil for a pointer must give a Lua error or a safe no-op, never a null dereference.
case('nil and live values in every position', function()
  local scenePath = T.scene('nil.ccbi')
  local function objects()
    return {
      CCBLayerProxy = CCBLayerProxy:create(),
      CCLayerLoader = CCLayerLoader:loader(),
      CCBLayerLoaderProxy = CCBLayerLoaderProxy:loader(),
      CCNodeLoaderLibrary = CCNodeLoaderLibrary:newDefaultCCNodeLoaderLibrary(),
      CCNodeLoaderLibraryProxy = CCNodeLoaderLibraryProxy:newDefaultCCNodeLoaderLibrary(),
      CCBReader = CCBReader:new_local(CCNodeLoaderLibrary:newDefaultCCNodeLoaderLibrary()),
      CCBAnimationManagerDelegateProxy = CCBAnimationManagerDelegateProxy:new_local(),
      CCScrollViewEx = CCScrollViewEx:create(CCSizeMake(40, 40)),
      CCTableViewCellEx = CCTableViewCellEx:create(),
      CCTableViewProxy = CCTableViewProxy:create(),
      CCTableViewEx = CCTableViewEx:create(CCTableViewProxy:create(), CCSizeMake(40, 40)),
      CCGLProgramProxy = CCGLProgramProxy,
    }
  end
  local fillers = { false, 0, 'x', scenePath }
  local skipped = { new = true, delete = true, purge = true, purgeSharedCCNodeLoaderLibrary = true }
  local calls = 0
  for className, self in pairs(objects()) do
    local class = _G[className]
    for key, fn in pairs(class) do
      if type(fn) == 'function' and type(key) == 'string' and key:sub(1, 1) ~= '.' and key:sub(1, 2) ~= '__' and
         not skipped[key] then
        for n = 1, 4 do
          for _, filler in ipairs(fillers) do
            local args = { filler, filler, filler, filler }
            args[n] = nil
            pcall(fn, self, unpack(args, 1, 4))
            pcall(fn, self, unpack(args, 1, n))
            calls = calls + 2
          end
        end
      end
    end
  end
  T.step(2)
  ok(calls > 2000, 'calls made: ' .. calls)
end)

-- Readers and loaders in use: a loader's hook that lets go of its loader, its library
-- or its reader in the middle of a reading, a reader asked for a nested or a second
-- document, and an owner collected before its document's timeline calls it.
local here = debug.getinfo(1, 'S').source:match('^@(.*/)')
dofile(here .. 'lib/classes.lua')

local function acceptingProxy(onEvent)
  local proxy = CCBLayerProxy:create()
  proxy:hook(function(event, a, b, c)
    if onEvent then onEvent(event, a, b, c) end
    return 1
  end)
  return proxy
end

-- A library of the script's own whose "CCNode" records are made by a layer-proxy
-- loader whose hook calls hook(library, reader); only the library holds the loader once
-- a frame has drained the pool. The hook reaches the library through `held`, which
-- the case empties at its end (a hook holding its library would keep both for ever).
local function hookedLibrary(hook)
  local library = CCNodeLoaderLibrary:new_local()
  library:registerDefaultCCNodeLoaders()
  local held = { library = library }
  library:unregisterCCNodeLoader('CCNode')
  local loader = CCBLayerLoaderProxy:loader()
  loader:hook(function(layer, reader) hook(held.library, reader) end)
  library:registerCCNodeLoader('CCNode', loader)
  loader = nil
  T.gc()
  T.step(1)
  return library, held
end

case('a loader hook may let go of its loader or its library while it makes a node', function()
  each({
    { 'unregisters its own loader', function(library)
        library:unregisterCCNodeLoader('CCNode')
        library:registerCCNodeLoader('CCNode', CCLayerLoader:loader())
      end, true },
    { 'purges the library', function(library) library:purge(true) end, false },
  }, function(row)
    local what, letGo, reads = row[1], row[2], row[3]
    local calls = 0
    local library, held = hookedLibrary(function(library)
      calls = calls + 1
      if calls == 1 then letGo(library) end
      T.gc()
    end)
    local root = CCBReader:new_local(library):readNodeGraphFromFile(T.scene('letgo.ccbi'), acceptingProxy())
    ok(calls >= 1, what .. ': the hook ran')
    eq(reads, root ~= nil, what)
    held.library = nil
    T.gc()
    T.step(1)
  end)
end)

case('delete of a reader from inside its own reading is refused', function()
  local refused
  local library, held = hookedLibrary(function(_, reader)
    if refused == nil then
      local done, message = pcall(reader.delete, reader)
      refused = not done and message or false
    end
  end)
  local reader = CCBReader:new_local(library)
  local root = reader:readNodeGraphFromFile(T.scene('selfdelete.ccbi'), acceptingProxy())
  ok(refused, 'the delete raised')
  ok(tostring(refused):find('delete: the engine still holds this CCBReader', 1, true), show(refused))
  eq('CCBLayerProxy', tolua.type(root))
  eq(3, root:getChildrenCount(), 'the reading went on')
  held.library = nil
  reader:delete()  -- over: the script's own again
  raises(selferror('getAnimationManager'), reader.getAnimationManager, reader)
end)

case('a reader reads one document: a nested or a second reading gives nil and a line', function()
  local reader = CCBReader:new_local(CCNodeLoaderLibrary:newDefaultCCNodeLoaderLibrary())
  local inner, innerOut = 'not asked', ''
  local proxy = acceptingProxy(function(event)
    if event == 'onAssignCCBMemberVariable' and inner == 'not asked' then
      innerOut = T.stdout(function() inner = reader:readNodeGraphFromFile(T.scene('inner.ccbi'), CCBLayerProxy:create()) end)
    end
  end)
  local root = reader:readNodeGraphFromFile(T.scene('outer.ccbi'), proxy)
  eq(nil, inner, 'the nested reading')
  ok(innerOut:find('in the middle of a reading', 1, true), show(innerOut))
  eq('CCNode', tolua.type(root), 'the outer reading is intact')
  eq(3, root:getChildrenCount())
  local second
  local out = T.stdout(function() second = reader:readNodeGraphFromFile(T.scene('second.ccbi'), proxy) end)
  eq(nil, second, 'the second document')
  ok(out:find('has read a document already', 1, true), show(out))
end)

case('an owner collected with its reader before the timeline calls it', function()
  local reader = CCBReader:new_local(CCNodeLoaderLibrary:newDefaultCCNodeLoaderLibrary())
  local root = reader:readNodeGraphFromFile(T.scene('ownerless.ccbi'), acceptingProxy())
  local manager = reader:getAnimationManager()
  local scene = CCScene:create()
  scene:addChild(root)
  runScene(scene)
  reader = nil
  T.gc()
  T.step(1)
  T.gc()
  local done = {}
  local delegate = CCBAnimationManagerDelegateProxy:new_local()
  delegate:hook(function(event, name) done[#done + 1] = name end)
  manager:setDelegate(delegate)
  manager:runAnimations('main')
  waitFor(function() return #done == 1 end, 'the end of "main"')
  eq('main', done[1])
  manager:setDelegate(nil)
end)

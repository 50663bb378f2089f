-- The extension module's functions where the classes' own rules decide: class names by
-- exact type, hooks, readers made three ways, the timelines' overloads, what Lua's
-- collector does to engine objects the engine still holds, a delegate collected while
-- a manager holds it, shader programs that fail or die, the scroll view's content
-- size and the paging view's fill order.
local here = debug.getinfo(1, 'S').source:match('^@(.*/)')
dofile(here .. 'lib/classes.lua')

-- A proxy whose hook accepts every resolve and records every event as a line.
local function recordingProxy()
  local proxy, seen = CCBLayerProxy:create(), {}
  proxy:hook(function(event, a, b, c)
    seen[#seen + 1] = table.concat({ event, tostring(a), tolua.type(b), tostring(c) }, ' ')
    return 1
  end)
  return proxy, seen
end

local function readScene(name, owner)
  local reader = CCBReader:new_local(CCNodeLoaderLibrary:newDefaultCCNodeLoaderLibrary())
  local root = reader:readNodeGraphFromFile(T.scene(name), owner)
  return root, reader:getAnimationManager(), reader
end

case('getType names the exact type, nil for nil', function()
  eq(nil, CCBLayerProxy:getType(nil))
  eq('CCNode', CCBLayerProxy:getType(CCNode:create()))
  eq('CCBLayerProxy', CCBLayerProxy:getType(CCBLayerProxy:create()))
  eq('CCObject', CCBLayerProxy:getType(CCLayerGradient:create()))
  raises("error in function 'getType'", CCBLayerProxy.getType, CCBLayerProxy, 1)
end)

case('a layer proxy is a layer, not a colour layer; hook wants a function', function()
  local proxy = CCBLayerProxy:create()
  proxy:setTouchEnabled(true)
  proxy:addChild(CCNode:create())
  eq(1, proxy:getChildrenCount())
  eq(nil, proxy.setOpacity)
  raisesexactly(ferror('hook', 2, 'number', '[not function]'), proxy.hook, proxy, 3)
  raisesexactly(ferror('hook', 2, 'nil', 'value'), proxy.hook, proxy, nil)
  raises(selferror('hook'), CCBLayerProxy.hook, nil, function() end)
end)

case('readers: empty, from a library, from another reader', function()
  local lib = CCNodeLoaderLibrary:newDefaultCCNodeLoaderLibrary()
  local empty = CCBReader:new_local()
  eq(nil, empty:readNodeGraphFromFile(T.scene('empty.ccbi')))
  local proxy = recordingProxy()
  local withLib = CCBReader:new_local(lib)
  ok(withLib:readNodeGraphFromFile(T.scene('lib.ccbi'), proxy, CCSizeMake(64, 64)), 'read with a library')
  local child = CCBReader:new_local(withLib)
  ok(child:readNodeGraphFromFile(T.scene('child.ccbi')), 'a reader from another shares its library')
  local scene = CCBReader:new_local(lib):createSceneWithNodeGraphFromFile(T.scene('scene.ccbi'), proxy)
  eq('CCScene', tolua.type(scene))
  eq(1, scene:getChildrenCount())
  raises("error in function 'readNodeGraphFromFile'", withLib.readNodeGraphFromFile, withLib, {})
  raises("error in function 'new'", CCBReader.new, CCBReader, 1)
end)

case('runAnimations: a number and a duration pick by id, a text by name', function()
  local proxy, seen = recordingProxy()
  local root, manager = readScene('play.ccbi', proxy)
  local scene = CCScene:create()
  scene:addChild(root)
  runScene(scene)
  local done = {}
  local delegate = CCBAnimationManagerDelegateProxy:new_local()
  delegate:hook(function(event, name) done[#done + 1] = event .. ' ' .. name end)
  manager:setDelegate(delegate)
  manager:runAnimations(1, 0)
  waitFor(function() return #done == 1 end, 'the end of timeline 1')
  eq('completedAnimationSequenceNamed other', done[1])
  eq(90, root:getRotation())
  manager:runAnimations('main')
  waitFor(function() return #done == 2 end, 'the end of "main"')
  eq('completedAnimationSequenceNamed main', done[2])
  eq('onCallfuncN 0 CCNode nil', seen[#seen])
  manager:runAnimations('other', 0.5)
  waitFor(function() return #done == 3 end, 'the end of the tweened "other"')
  eq('completedAnimationSequenceNamed other', done[3])
  raises("error in function 'runAnimations'", manager.runAnimations, manager)
  raises("error in function 'runAnimations'", manager.runAnimations, manager, {}, 1)
end)

case('a collected delegate leaves the manager without delegate', function()
  local root, manager = readScene('collected.ccbi', (recordingProxy()))
  local scene = CCScene:create()
  scene:addChild(root)
  runScene(scene)
  manager:setDelegate(CCBAnimationManagerDelegateProxy:new_local())
  T.gc()
  manager:runAnimations(1, 0)
  local steps = 0
  waitFor(function() steps = steps + 1 return root:getRotation() == 90 and steps > 30 end, 'the timeline to end')
end)

case('collectors release Lua\'s reference; the engine keeps what it holds', function()
  local lib = CCNodeLoaderLibrary:new_local()
  lib:registerDefaultCCNodeLoaders()
  local reader = CCBReader:new_local(lib)
  lib = nil
  T.gc()
  local node = reader:readNodeGraphFromFile(T.scene('held.ccbi'), (recordingProxy()))
  ok(node, 'the library lives in the reader')
  local manager = reader:getAnimationManager()
  reader = nil
  T.gc()
  -- The root keeps its manager; the reader's collection did not destroy it.
  manager:runAnimations('other')
  eq('CCBAnimationManager', tolua.type(manager))
  raises('delete: this CCNodeLoaderLibrary was not made by the script', CCNodeLoaderLibrary.delete,
         CCNodeLoaderLibrary:sharedCCNodeLoaderLibrary())
  local own = CCNodeLoaderLibrary:new()
  own:delete()
  raises(selferror('registerDefaultCCNodeLoaders'), own.registerDefaultCCNodeLoaders, own)
end)

-- What the script made and let go, collected or released, is no longer its own: a
-- later object built at the same address (the shared library, say) must not be
-- deletable by a script, so the record of what the script made forgets the address.
case('readers and libraries the script let go are no longer its own', function()
  local function owned()
    local n = 0
    for _ in pairs(debug.getregistry().rz_tolua_owned or {}) do n = n + 1 end
    return n
  end
  T.gc()
  T.gc()
  local before = owned()
  for _ = 1, 3 do
    local lib = CCNodeLoaderLibrary:new_local()
    local reader = CCBReader:new_local(lib)
    reader:readNodeGraphFromFile(T.scene('held.ccbi'), (recordingProxy()))
    local released = CCBReader:new(lib)
    ok(owned() >= before + 3, 'three made: ' .. owned())
    released:release()
  end
  eq(before + 6, owned(), 'the collected ones not yet collected')
  T.gc()
  T.gc()
  eq(before, owned(), 'after their collection')
end)

case('the purged shared library leaves the script a dead value; the getter makes a new one', function()
  for _, retained in ipairs({ false, true }) do
    local old = CCNodeLoaderLibrary:sharedCCNodeLoaderLibrary()
    if retained then old:retain() end
    CCNodeLoaderLibrary:purgeSharedCCNodeLoaderLibrary()
    raises(selferror('getCCNodeLoader'), old.getCCNodeLoader, old, 'CCNode')
    local fresh = CCNodeLoaderLibrary:sharedCCNodeLoaderLibrary()
    ok(not rawequal(old, fresh), 'a new library')
    ok(fresh:getCCNodeLoader('CCNode') ~= nil, 'with the stock loaders')
    T.gc()
    T.step(1)
  end
end)

case('shader programs: nil for shaders that fail, cleared when they die', function()
  local out = T.stdout(function() eq(nil, CCGLProgramProxy:create('not glsl', 'void main() {}')) end)
  ok(out:find('did not compile', 1, true), 'the diagnostics logged: ' .. show(out))
  eq(nil, CCGLProgramProxy:initWithVertexShaderFilename('missing.vsh', 'missing.fsh'))
  local vs = 'attribute vec4 a_position; uniform float u_k; void main() { gl_Position = CC_MVPMatrix * a_position * u_k; }'
  local fs = 'void main() { gl_FragColor = vec4(1.0); }'
  local program = CCGLProgramProxy:create(vs, fs)
  eq('CCGLProgram', tolua.type(program))
  local at = CCGLProgramProxy:getUniformLocationForName(program, 'u_k')
  CCGLProgramProxy:setUniformLocationWith1f(program, at, 2)
  T.step(1)  -- the autoreleased program dies
  raises('', program.link, program)
end)

case('the scroll view\'s content size is its container\'s; directions held to four', function()
  local view = CCScrollViewEx:create(CCSizeMake(50, 50))
  view:setContentSize(CCSizeMake(300, 80))
  eq(300, view:getContentSize().width)
  view:getContainer():setContentSize(CCSizeMake(120, 70))
  eq(120, view:getContentSize().width)
  eq(50, view:getViewSize().width)
  ok(CCScrollViewEx:create(), 'no argument')
  ok(CCScrollViewEx:create(CCSizeMake(5, 5), nil), 'a size and nil')
  view:setDirection(kCCScrollViewExDirectionVertical)
  eq(1, view:getDirection())
  raises('setDirection: 7 is outside -1..2', view.setDirection, view, 7)
end)

case('the paging view takes its fill order as a number', function()
  local proxy = CCTableViewProxy:create()
  proxy:hook(function(event) if event == 'numberOfCellsInTableView' then return 0 end return 0 end)
  local view = CCTableViewEx:create(proxy, CCSizeMake(60, 60))
  view:setVerticalFillOrder(kCCTableViewFillBottomUp)
  eq(kCCTableViewFillBottomUp, view:getVerticalFillOrder())
  raises('setVerticalFillOrder: 5 is outside 0..1', view.setVerticalFillOrder, view, 5)
  eq('number', type(view:runUIAnimat()))
  view:reloadData()
  view:clearData()
  proxy:unhook()
end)

case('a paging view its hook takes off the stage lives to the end of the call', function()
  -- (a reload starts the cells' opening animation after the removal, whose end calls
  -- the view back: the animation holds it off the stage)
  each({ { 'reloadData', 'scrollViewDidScroll', held = true }, { 'refreshData', 'tableCellAtIndex' } }, function(row)
    local call, removing = row[1], row[2]
    local proxy = CCTableViewProxy:create()
    local view, armed, removed = nil, false, false
    proxy:hook(function(event, _, _, cell)
      if armed and not removed and event == removing then
        removed = true
        view:removeFromParentAndCleanup(true)
      end
      if event == 'numberOfCellsInTableView' then return 3 end
      if event == 'cellSizeForTable' then return CCSizeMake(60, 20) end
      if event == 'tableCellAtIndex' then return cell or CCTableViewCellEx:create() end
      return 0
    end)
    view = CCTableViewEx:create(proxy, CCSizeMake(60, 60))
    local scene = CCScene:create()
    scene:addChild(view)
    runScene(scene)
    T.step(1) -- the pool lets go: only the scene holds the view
    armed = true
    view[call](view)
    ok(removed, call .. ': the hook took the view off')
    local alive, parent = pcall(view.getParent, view)
    ok(not alive or parent == nil, call .. ': off the stage')
    T.step(1)
    ok(row.held or not pcall(view.getTag, view), call .. ': the view goes')
    pcall(proxy.unhook, proxy) -- (the proxy goes with the view that held it)
  end)
end)

case('a hostile or cut file gives the script nil and a log line', function()
  local f = io.open(T.scene('whole.ccbi'), 'rb')
  local bytes = f:read('*a')
  f:close()
  local proxy = CCBLayerProxy:create()
  proxy:hook(function() return 1 end)
  local library = CCNodeLoaderLibrary:newDefaultCCNodeLoaderLibrary()
  local function read(content)
    local path = T.dir .. 'hostile.ccbi'
    local out = io.open(path, 'wb')
    out:write(content)
    out:close()
    return CCBReader:new_local(library):readNodeGraphFromFile(path, proxy)
  end
  ok(read(bytes), 'the whole file reads')
  for n = 0, #bytes - 1 do eq(nil, read(bytes:sub(1, n)), 'cut at ' .. n) end
  local out = T.stdout(function() eq(nil, read(bytes:sub(1, 40)), 'cut') end)
  ok(out:find('CCBReader: ', 1, true), 'the reader\'s log line in ' .. show(out))
  eq(nil, read('ibcc' .. string.char(4) .. bytes:sub(6)), 'another version')
  eq(nil, read(string.rep('\255', 64)), 'garbage')
  eq(nil, CCBReader:new_local(library):readNodeGraphFromFile(T.dir .. 'no such file.ccbi', proxy))
end)

case('a deleted delegate is forgotten by its value and by Lua\'s collector', function()
  local d = CCBAnimationManagerDelegateProxy:new()
  d:delete()
  raises(selferror('hook'), d.hook, d, function() end)
  raises(selferror('delete'), d.delete, d)
  local own = CCBAnimationManagerDelegateProxy:new_local()
  own:delete()
  own = nil
  T.gc()  -- the collector leaves the freed proxy alone
  local plain = CCBAnimationManagerDelegateProxy:new_local()
  plain:hook(function() end)
  eq('CCBAnimationManagerDelegateProxy', tolua.type(plain))
end)

case('a purge from a script lets go of the loaders (the leak check at exit sees them)', function()
  local library = CCNodeLoaderLibrary:newDefaultCCNodeLoaderLibrary()
  library:registerCCNodeLoader('Mine', CCLayerLoader:loader())
  library:purge(false)
  eq(nil, library:getCCNodeLoader('CCNode'))
  eq(nil, library:getCCNodeLoader('Mine'))
  raises("error in function 'purge'", library.purge, library)
end)

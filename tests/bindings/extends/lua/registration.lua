-- The extension module as the scripts find it in the global table, opened after the
-- engine module: its type names, its classes with their bases and collectors, its
-- constants and the proxy's two read-only variables.

local typeNames = { 'CCPoint', 'CCBSelectorResolver', 'CCBMemberVariableAssigner', 'CCTableViewCellEx',
                    'CCScrollViewExDelegate', 'CCNode', 'CCTableViewCell', 'CCNodeLoaderLibraryProxy',
                    'CCTableViewVerticalFillOrder', 'CCNodeLoaderLibrary', 'CCTableViewDataSource', 'CCObject',
                    'CCTableView', 'CCBAnimationManagerDelegate', 'CCBAnimationManagerDelegateProxy', 'CCNodeLoader',
                    'CCSize', 'CCBLayerLoaderProxy', 'CCNodeLoaderListener', 'CCGLProgramProxy', 'CCTableViewProxy',
                    'CCBLayerProxy', 'CCTableViewEx', 'CCGLProgram', 'CCScale9Sprite', 'CCTableViewDelegate',
                    'CCBReader', 'CCScene', 'CCBAnimationManager', 'CCLayerLoader', 'CCLayer', 'CCScrollViewEx' }

-- name, base (nil: the run time's common base), whether Lua's collector has a say
local classes = {
  { 'CCBLayerProxy', 'CCLayer', false },
  { 'CCNodeLoader', 'CCObject', false },
  { 'CCLayerLoader', 'CCNodeLoader', false },
  { 'CCBLayerLoaderProxy', 'CCLayerLoader', false },
  { 'CCNodeLoaderLibrary', 'CCObject', true },
  { 'CCNodeLoaderLibraryProxy', 'CCNodeLoaderLibrary', false },
  { 'CCBAnimationManagerDelegate', nil, false },
  { 'CCBAnimationManager', 'CCObject', false },
  { 'CCBAnimationManagerDelegateProxy', 'CCBAnimationManagerDelegate', true },
  { 'CCBReader', 'CCObject', true },
  { 'CCScrollViewExDelegate', nil, true },
  { 'CCScrollViewEx', 'CCLayer', true },
  { 'CCTableViewCellEx', 'CCTableViewCell', false },
  { 'CCTableViewEx', 'CCTableView', false },
  { 'CCTableViewProxy', 'CCLayer', false },
  { 'CCGLProgramProxy', 'CCGLProgram', false },
}

case('every type name has its metatables, plain and const', function()
  local registry = debug.getregistry()
  eq(32, #typeNames)
  for _, name in ipairs(typeNames) do
    ok(type(registry[name]) == 'table', name)
    ok(type(registry['const ' .. name]) == 'table', 'const ' .. name)
  end
end)

case('classes hang under their bases and keep their collectors', function()
  local registry = debug.getregistry()
  for _, c in ipairs(classes) do
    local class = _G[c[1]]
    ok(type(class) == 'table', c[1])
    eq(registry[c[1]], class, c[1] .. ' is its objects\' metatable')
    local base = getmetatable(class)
    if c[2] then
      eq(_G[c[2]], base, c[1] .. ' base')
    else
      ok(base ~= nil and not rawget(base, '.call'), c[1] .. ' under the common base')
    end
    eq(c[3], type(rawget(class, '.collector')) == 'function', c[1] .. ' collector')
  end
  -- Supers copied at registration: a proxy passes where the engine module wants a
  -- node, a paging view where it wants a scroll view.
  eq(true, tolua.type(CCBLayerProxy:create()) == 'CCBLayerProxy')
  local layer = CCLayer:create()
  layer:addChild(CCBLayerProxy:create())
  eq(1, layer:getChildrenCount())
end)

case('the scroll directions and the proxy\'s two sides', function()
  eq(-1, kCCScrollViewExDirectionNone)
  eq(0, kCCScrollViewExDirectionHorizontal)
  eq(1, kCCScrollViewExDirectionVertical)
  eq(2, kCCScrollViewExDirectionBoth)
  local proxy = CCTableViewProxy:create()
  eq('CCTableViewDataSource', tolua.type(proxy.__CCTableViewDataSource__))
  eq('CCTableViewDelegate', tolua.type(proxy.__CCTableViewDelegate__))
  local getters = rawget(CCTableViewProxy, '.get')
  raises(fielderror('__CCTableViewDataSource__'), getters.__CCTableViewDataSource__, nil)
  raises(fielderror('__CCTableViewDelegate__'), getters.__CCTableViewDelegate__, nil)
end)

-- Table view bindings: the constants, a table made by new and its size, fill order and
-- empty cell lists, indices past the list and the no-index value, forgetting every
-- handler, the scroll view's functions reached through the base, and a hostile pass.
local here = debug.getinfo(1, 'S').source:match('^@(.*/)')
dofile(here .. 'lib/classes.lua')
dofile(here .. 'lib/hostile.lua')

local kKinds = {
  kTableViewScroll = 0, kTableViewZoom = 1, kTableCellTouched = 2, kTableCellHighLight = 3,
  kTableCellUnhighLight = 4, kTableCellWillRecycle = 5, kTableCellSizeForIndex = 6, kTableCellSizeAtIndex = 7,
  kNumberOfCellsInTableView = 8,
}

-- A table of 40 x 60 made by new, without a data source.
local function bare()
  local tv = CCTableView:new_local()
  eq(true, tv:initWithViewSize(CCSizeMake(40, 60)))
  return tv
end

case('constants', function()
  eq(0, kCCTableViewFillTopDown)
  eq(1, kCCTableViewFillBottomUp)
  for name, value in pairs(kKinds) do
    eq(value, CCTableView[name], name)
    eq(nil, rawget(_G, name), name .. ' is no global')
  end
end)

case('a table without a data source: an empty list', function()
  local tv = bare()
  eq('CCTableView', tolua.type(tv))
  eq(kCCTableViewFillBottomUp, tv:getVerticalFillOrder())
  tv:setVerticalFillOrder(kCCTableViewFillTopDown)
  eq(kCCTableViewFillTopDown, tv:getVerticalFillOrder())
  eq(kCCScrollViewDirectionVertical, tv:getDirection(), 'a scroll view function through the base')
  tv:reloadData()
  tv:_updateContentSize()
  eq(0, tv:getContentSize().height)
  eq(nil, tv:dequeueCell())
  each({ 0, 3, 4294967295, -1, 2 ^ 40, 0 / 0 }, function(idx)
    eq(nil, tv:cellAtIndex(idx), tostring(idx))
    tv:updateCellAtIndex(idx)
    tv:insertCellAtIndex(idx)
    tv:removeCellAtIndex(idx)
  end)
  tv:scrollViewDidScroll(tv)
  tv:scrollViewDidZoom(tv)
  tv:scrollViewDidZoom(nil)
  eq(1, tv:getZoomScale(), 'zoom news change nothing')
end)

case('a table made by new before its view size survives every call', function()
  local tv = CCTableView:new_local()
  eq(nil, tv:getContainer())
  tv:reloadData()
  tv:updateCellAtIndex(0)
  eq(nil, tv:cellAtIndex(0))
  eq(nil, tv:dequeueCell())
  eq(false, tv:ccTouchBegan(CCTouch(), nil))
end)

case('unregisterAllScriptHandler: every kind reads 0 afterwards', function()
  local tv = bare()
  tv:unregisterAllScriptHandler()
  for kind = 0, 8 do eq(0, tv:getScriptHandler(kind), 'kind ' .. kind) end
  tv:unregisterScriptHandler(CCTableView.kTableCellTouched)
  raisesexactly(ferror('unregisterAllScriptHandler', 2, 'number', '[no object]'),
                tv.unregisterAllScriptHandler, tv, 1)
  raisesexactly(ferror('_updateContentSize', 1, 'number', 'CCTableView'), CCTableView._updateContentSize, 1)
end)

case('touches reach the tv view through its own and its base functions', function()
  local tv = bare()
  local scene = CCScene:create()
  scene:addChild(tv)
  runScene(scene)
  local touch = CCTouch()
  touch:setTouchInfo(1, 20, T.height - 20)
  eq(true, tv:ccTouchBegan(touch, nil))
  local second = CCTouch()
  second:setTouchInfo(2, 30, T.height - 30)
  eq(true, CCScrollView.ccTouchBegan(tv, second, nil), 'a second finger, through the base')
  tv:ccTouchMoved(touch, nil)
  tv:ccTouchEnded(touch, nil)
  tv:ccTouchCancelled(touch, nil)
  eq(false, tv:ccTouchBegan(nil, nil))
  tv:ccTouchEnded(nil, nil)
  tv:ccTouchMoved(nil, nil)
  tv:ccTouchCancelled(nil, nil)
end)

-- A list of n cells of 40 x 300 (height, width) served from Lua through the handlers;
-- what it was asked for and how many cells it made.
local function served(n, size)
  local list = { asked = {}, made = 0 }
  local tv = CCTableView:create(size or CCSizeMake(300, 120))
  tv:registerScriptHandler(function(t, idx) return 40, 300 end, CCTableView.kTableCellSizeForIndex)
  tv:registerScriptHandler(function(t, idx)
    list.asked[#list.asked + 1] = idx
    if list.fail == idx then return nil end
    local cell = t:dequeueCell()
    if not cell then
      cell = CCTableViewCell:new()
      list.made = list.made + 1
    end
    return cell
  end, CCTableView.kTableCellSizeAtIndex)
  tv:registerScriptHandler(function(t) return n end, CCTableView.kNumberOfCellsInTableView)
  tv:reloadData()
  list.table = tv
  return list
end

case('create with kinds 6 to 8 serves a list; 40, 300 makes cells 40 high and 300 wide', function()
  local list = served(20)
  local tv = list.table
  eq(800, tv:getContentSize().height, '20 cells of 40')
  eq(300, tv:getContentSize().width)
  ok(tv:cellAtIndex(19) ~= nil, 'the top of the list is in view')
  eq(nil, tv:cellAtIndex(0))
  tv:setContentOffset(ccp(0, -5))
  for idx = 0, 3 do eq(idx, tv:cellAtIndex(idx):getIdx(), 'cell ' .. idx) end
  eq(nil, tv:cellAtIndex(4))
  ok(list.made <= 5, list.made .. ' cells made: the others came back from the free list')
  -- Across, the cells' widths add up.
  tv:setDirection(kCCScrollViewDirectionHorizontal)
  tv:reloadData()
  eq(6000, tv:getContentSize().width, '20 cells of 300')
  -- Indices past the list change nothing.
  tv:setDirection(kCCScrollViewDirectionVertical)
  tv:reloadData()
  tv:setContentOffset(ccp(0, -5))
  each({ 20, 4294967295, -1 }, function(idx)
    tv:removeCellAtIndex(idx)
    tv:insertCellAtIndex(idx)
  end)
  for idx = 1, 3 do ok(tv:cellAtIndex(idx) ~= nil, 'cell ' .. idx .. ' kept') end
end)

case('a cell the handler does not give is logged and asked for again', function()
  local list = served(20)
  local tv = list.table
  list.fail = 2
  local before = #T.log()
  tv:setContentOffset(ccp(0, -5))
  local log = T.log()
  eq(before + 1, #log)
  eq('TableView tableCellAtIndex() error, cell[2] create fail!, plz check lua script!', log[#log])
  eq(nil, tv:cellAtIndex(2))
  list.fail = nil
  list.asked = {}
  tv:setContentOffset(ccp(0, -6))
  eq(1, #list.asked)
  eq(2, list.asked[1])
  ok(tv:cellAtIndex(2) ~= nil, 'the cell is there now')
end)

case('cells: the index is the object id, no index reads 4294967295', function()
  local cell = CCTableViewCell:new()
  eq('CCTableViewCell', tolua.type(cell))
  eq(4294967295, cell:getIdx(), 'a new cell has no index')
  cell:setObjectID(7)
  eq(7, cell:getIdx())
  cell:setIdx(9)
  eq(9, cell:getObjectID())
  cell:reset()
  eq(4294967295, cell:getIdx())
  eq(4294967295, cell:getObjectID())
  each({ { -1, 0 }, { 2.9, 2 }, { 0 / 0, 0 }, { 2 ^ 40, 4294967295 }, { 4294967295, 4294967295 } }, function(row)
    cell:setIdx(row[1])
    eq(row[2], cell:getIdx(), tostring(row[1]))
  end)
  eq(nil, cell.delete)
  raises("attempt to call method 'delete'", function() cell:delete() end)
end)

case('the delegate handlers hear a tap and a drag from Lua', function()
  local list = served(20, CCSizeMake(40, 60))
  local tv = list.table
  local scene = CCScene:create()
  scene:addChild(tv)
  runScene(scene)
  tv:setContentOffset(ccp(0, -5))
  local heard = {}
  for kind, name in pairs({ [2] = 'touched', [3] = 'highlight', [4] = 'unhighlight' }) do
    tv:registerScriptHandler(function(t, cell)
      heard[#heard + 1] = name .. ' ' .. cell:getIdx()
    end, kind)
  end
  local touch = CCTouch()
  local function at(y) touch:setTouchInfo(1, 20, T.height - y) end
  each({
    { 'tap', { 50, 50 }, 'highlight 1,unhighlight 1,touched 1' },
    { 'drag', { 10, 30, 30 }, 'highlight 0,unhighlight 0' },
  }, function(row)
    heard = {}
    at(row[2][1])
    eq(true, tv:ccTouchBegan(touch, nil), row[1])
    for i = 2, #row[2] - 1 do at(row[2][i]) tv:ccTouchMoved(touch, nil) end
    at(row[2][#row[2]])
    tv:ccTouchEnded(touch, nil)
    eq(row[3], table.concat(heard, ','), row[1])
  end)
end)

case('a table its handlers take off the stage lives to the end of the call', function()
  local function table20() return served(20).table end
  local function on(kind) return function(tv, remove) tv:registerScriptHandler(remove, kind) end end
  removedByItsHandlerRows({
    { 'scrolled', table20, on(CCTableView.kTableViewScroll), function(tv) tv:setContentOffset(ccp(0, -5)) end },
    { 'reloaded', table20, on(CCTableView.kTableViewScroll), function(tv) tv:reloadData() end },
    { 'a cell removed', table20, on(CCTableView.kTableCellWillRecycle), function(tv) tv:removeCellAtIndex(19) end },
    { 'a cell updated', table20, on(CCTableView.kTableCellWillRecycle), function(tv) tv:updateCellAtIndex(19) end },
    { 'a cell tapped', function() return served(20, CCSizeMake(40, 60)).table end,
      on(CCTableView.kTableCellTouched), function(tv)
        tv:setContentOffset(ccp(0, -5))
        local touch = CCTouch()
        touch:setTouchInfo(1, 20, T.height - 50)
        tv:ccTouchBegan(touch, nil)
        tv:ccTouchEnded(touch, nil)
      end },
  })
end)

case('only Lua errors come out of hostile calls', function()
  local calls, failures = hostileCalls({
    classes = { 'CCTableView', 'CCTableViewCell' },
    skipped = { new = true },
    makers = {
      function() return bare() end,
      function() return CCTableView:new_local() end,
      function() return CCScrollView:create() end,
      function() return CCNode:create() end,
      function() return CCTouch() end,
      function() return CCSizeMake(0 / 0, 1) end,
    },
  })
  ok(calls - failures > 50 and failures > 0, calls .. ' calls, ' .. failures .. ' Lua errors')
end)

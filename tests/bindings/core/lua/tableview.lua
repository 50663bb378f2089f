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
  local table = CCTableView:new_local()
  eq(true, table:initWithViewSize(CCSizeMake(40, 60)))
  return table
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
  local table = bare()
  eq('CCTableView', tolua.type(table))
  eq(kCCTableViewFillBottomUp, table:getVerticalFillOrder())
  table:setVerticalFillOrder(kCCTableViewFillTopDown)
  eq(kCCTableViewFillTopDown, table:getVerticalFillOrder())
  eq(kCCScrollViewDirectionVertical, table:getDirection(), 'a scroll view function through the base')
  table:reloadData()
  table:_updateContentSize()
  eq(0, table:getContentSize().height)
  eq(nil, table:dequeueCell())
  each({ 0, 3, 4294967295, -1, 2 ^ 40, 0 / 0 }, function(idx)
    eq(nil, table:cellAtIndex(idx), tostring(idx))
    table:updateCellAtIndex(idx)
    table:insertCellAtIndex(idx)
    table:removeCellAtIndex(idx)
  end)
  table:scrollViewDidScroll(table)
  table:scrollViewDidZoom(table)
  table:scrollViewDidZoom(nil)
  eq(1, table:getZoomScale(), 'zoom news change nothing')
end)

case('a table made by new before its view size survives every call', function()
  local table = CCTableView:new_local()
  eq(nil, table:getContainer())
  table:reloadData()
  table:updateCellAtIndex(0)
  eq(nil, table:cellAtIndex(0))
  eq(nil, table:dequeueCell())
  eq(false, table:ccTouchBegan(CCTouch(), nil))
end)

case('unregisterAllScriptHandler: every kind reads 0 afterwards', function()
  local table = bare()
  table:unregisterAllScriptHandler()
  for kind = 0, 8 do eq(0, table:getScriptHandler(kind), 'kind ' .. kind) end
  table:unregisterScriptHandler(CCTableView.kTableCellTouched)
  raisesexactly(ferror('unregisterAllScriptHandler', 2, 'number', '[no object]'),
                table.unregisterAllScriptHandler, table, 1)
  raisesexactly(ferror('_updateContentSize', 1, 'number', 'CCTableView'), CCTableView._updateContentSize, 1)
end)

case('touches reach the table view through its own and its base functions', function()
  local table = bare()
  local scene = CCScene:create()
  scene:addChild(table)
  runScene(scene)
  local touch = CCTouch()
  touch:setTouchInfo(1, 20, T.height - 20)
  eq(true, table:ccTouchBegan(touch, nil))
  local second = CCTouch()
  second:setTouchInfo(2, 30, T.height - 30)
  eq(true, CCScrollView.ccTouchBegan(table, second, nil), 'a second finger, through the base')
  table:ccTouchMoved(touch, nil)
  table:ccTouchEnded(touch, nil)
  table:ccTouchCancelled(touch, nil)
  eq(false, table:ccTouchBegan(nil, nil))
  table:ccTouchEnded(nil, nil)
  table:ccTouchMoved(nil, nil)
  table:ccTouchCancelled(nil, nil)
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

-- The lists scene: a table view of 1,000 rows scrolled by dragging, served from Lua
-- handlers (the size, the cell and the count); only the rows in view exist, and rows
-- that leave it come back for the rows that enter. A tap names the row touched.
local lists = { title = "Lists" }

local kRows = 1000
local kRowHeight = 64

-- Tags of a row's parts.
local kBackground = 1
local kText = 2

function lists.create(gallery)
  local scene = CCScene:create()
  local size = gallery.size()
  gallery.rect(scene, 0, 0, size.width, size.height, ccc3(24, 30, 40))

  local status = CCLabelTTF:create("drag the list; tap a row", "", 22)
  status:setPosition(size.width * 0.5, size.height * 0.93)
  scene:addChild(status)

  local width = size.width * 0.8
  local height = size.height * 0.78
  local list = CCTableView:create(CCSizeMake(width, height))
  if not list or not list.registerScriptHandler then
    gallery.say("the table view is not open to scripts")
    return scene
  end
  list:setPosition((size.width - width) * 0.5, size.height * 0.06)
  list:setVerticalFillOrder(kCCTableViewFillTopDown)

  local made = 0
  -- A row's looks follow its index: a shade and its number.
  local function fill(cell, idx)
    local shade = idx % 2 == 0 and 52 or 64
    tolua.cast(cell:getChildByTag(kBackground), "CCSprite"):setColor(ccc3(shade, shade + 8, shade + 24))
    tolua.cast(cell:getChildByTag(kText), "CCLabelTTF"):setString(string.format("Row %d", idx + 1))
  end

  list:registerScriptHandler(function(t, idx) return kRowHeight, width end, CCTableView.kTableCellSizeForIndex)
  list:registerScriptHandler(function(t, idx)
    local cell = t:dequeueCell()
    if not cell then
      cell = CCTableViewCell:new()
      local background = CCSprite:createWithTexture(gallery.whiteTexture())
      background:setAnchorPoint(ccp(0, 0))
      background:setScaleX(width / 2)
      background:setScaleY((kRowHeight - 4) / 2)
      cell:addChild(background, 0, kBackground)
      local text = CCLabelTTF:create("", "", 24)
      text:setAnchorPoint(ccp(0, 0.5))
      text:setPosition(24, kRowHeight * 0.5)
      cell:addChild(text, 1, kText)
      made = made + 1
    end
    fill(cell, idx)
    return cell
  end, CCTableView.kTableCellSizeAtIndex)
  list:registerScriptHandler(function(t) return kRows end, CCTableView.kNumberOfCellsInTableView)
  list:registerScriptHandler(function(t, cell)
    status:setString(string.format("row %d touched (%d rows made for %d)", cell:getIdx() + 1, made, kRows))
  end, CCTableView.kTableCellTouched)
  list:reloadData()
  scene:addChild(list)
  gallery.say("lists: %d rows, %d made for the view", kRows, made)
  return scene
end

return lists

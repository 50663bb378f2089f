-- The lists scene: a table view of 1,000 rows scrolled by dragging, served from Lua
-- handlers (the size, the cell and the count); only the rows in view exist, and rows
-- that leave it come back for the rows that enter. A tap names the row touched.
-- Beside it the paging table view, served by one hook through its proxy: its rows fly
-- in when it opens, a drag locks onto one axis, and a quick sideways swipe turns the
-- page. What a touch did is shown on the status line and said.
local lists = { title = "Lists" }

local kRows = 1000
local kPagingRows = 200
local kRowHeight = 64

-- Tags of a row's parts.
local kBackground = 1
local kText = 2

-- The paging table view: one hook answers every question of the list by its name.
local function addPaging(gallery, scene, tell, build, fill, x, y, width, height)
  if not CCTableViewEx or not CCTableViewProxy then
    gallery.say("the paging table view is not open to scripts")
    return
  end
  local proxy = CCTableViewProxy:create()
  local rowSize = CCSizeMake(width, kRowHeight)
  proxy:hook(function(event, t, a, b)
    if event == "numberOfCellsInTableView" then return kPagingRows end
    if event == "cellSizeForTable" then return rowSize end
    if event == "tableCellAtIndex" then
      -- b is the cell already showing the row, or a free one to reuse.
      local cell = b or build(CCTableViewCellEx:create(), width)
      fill(cell, a)
      return cell
    end
    if event == "tableCellTouched" then
      tell(string.format("paging row %d touched", a:getIdx() + 1))
    elseif event == "tablePageTurn" then
      tell(a < 0 and "page turned back" or "page turned on")
    elseif event == "actionFinish_Open" then
      gallery.say("paging list open")
    end
  end)
  local paging = CCTableViewEx:create(proxy, CCSizeMake(width, height))
  paging:setPosition(x, y)
  scene:addChild(paging)
  paging:reloadData(true)
end

function lists.create(gallery)
  local scene = CCScene:create()
  local size = gallery.size()
  gallery.rect(scene, 0, 0, size.width, size.height, ccc3(24, 30, 40))

  local status = gallery.label("drag a list, tap a row; swipe the right one sideways", 22)
  status:setPosition(size.width * 0.5, size.height * 0.93)
  scene:addChild(status)
  -- What a touch did: shown on the status line and said.
  local function tell(text)
    status:setString(text)
    gallery.say("%s", text)
  end

  local width = size.width * 0.44
  local height = size.height * 0.78
  local list = CCTableView:create(CCSizeMake(width, height))
  if not list or not list.registerScriptHandler then
    gallery.say("the table view is not open to scripts")
    return scene
  end
  list:setPosition(size.width * 0.04, size.height * 0.06)
  list:setVerticalFillOrder(kCCTableViewFillTopDown)

  local made = 0
  -- A row's parts: a shaded background and its number.
  local function build(cell, rowWidth)
    local background = CCSprite:createWithTexture(gallery.whiteTexture())
    background:setAnchorPoint(ccp(0, 0))
    background:setScaleX(rowWidth / 2)
    background:setScaleY((kRowHeight - 4) / 2)
    cell:addChild(background, 0, kBackground)
    local text = gallery.label("")
    text:setAnchorPoint(ccp(0, 0.5))
    text:setPosition(24, kRowHeight * 0.5)
    cell:addChild(text, 1, kText)
    made = made + 1
    return cell
  end
  -- A row's looks follow its index: a shade and its number.
  local function fill(cell, idx)
    local shade = idx % 2 == 0 and 52 or 64
    tolua.cast(cell:getChildByTag(kBackground), "CCSprite"):setColor(ccc3(shade, shade + 8, shade + 24))
    tolua.cast(cell:getChildByTag(kText), "CCLabelTTF"):setString(string.format("Row %d", idx + 1))
  end

  list:registerScriptHandler(function(t, idx) return kRowHeight, width end, CCTableView.kTableCellSizeForIndex)
  list:registerScriptHandler(function(t, idx)
    local cell = t:dequeueCell() or build(CCTableViewCell:new(), width)
    fill(cell, idx)
    return cell
  end, CCTableView.kTableCellSizeAtIndex)
  list:registerScriptHandler(function(t) return kRows end, CCTableView.kNumberOfCellsInTableView)
  list:registerScriptHandler(function(t, cell)
    tell(string.format("row %d touched (%d rows made for %d)", cell:getIdx() + 1, made, kRows))
  end, CCTableView.kTableCellTouched)
  list:reloadData()
  scene:addChild(list)

  addPaging(gallery, scene, tell, build, fill, size.width * 0.52, size.height * 0.06, width, height)
  gallery.say("lists: %d and %d rows, %d made for the views", kRows, kPagingRows, made)
  return scene
end

return lists

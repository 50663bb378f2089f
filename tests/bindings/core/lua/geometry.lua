-- Points, sizes and rectangles: constructors and their fall-back, fields, references
-- into a rectangle, read-only values, the make functions and the point arithmetic.

case('constructor forms: numbers first, then none, errors named new', function()
  local rows = {
    { function() return CCPoint(3, 4) end, 3, 4 }, { function() return CCPoint:new_local(3, 4) end, 3, 4 },
    { function() return CCPoint() end, 0, 0 }, { function() return CCPoint('3', 4.5) end, 3, 4.5 },
  }
  for i, row in ipairs(rows) do
    local p = row[1]()
    eq(row[2], p.x, 'row ' .. i) eq(row[3], p.y, 'row ' .. i)
  end
  raisesexactly(ferror('new', 2, 'number', '[no object]'), CCPoint.new, CCPoint, 3)
  raisesexactly(ferror('new', 2, 'number', '[no object]'), CCPoint, 3)
  raisesexactly(ferror('new', 2, 'number', '[no object]'), CCSize.new_local, CCSize, 3)
  raisesexactly(ferror('new', 2, 'number', '[no object]'), CCRect, 1, 2, 3)
  local r = CCRect(1, 2, -3, 4)
  eq(-3, r.size.width)
  local n = CCRect:new(1, 2, 3, 4)
  eq(4, n.size.height)
  tolua.takeownership(n)
end)

case('fields store floats; numeric strings pass, other strings are refused', function()
  local p = CCPoint()
  p.x = '5'
  eq(5, p.x)
  p.y = 0.1
  eq(0.10000000149011612, p.y)
  eq(verror('invalid type in variable assignment.', 'string', 'number'),
     (failure(function() p.x = 'five' end):gsub('^.-:%d+: ', '')))
  raises(fielderror('x'), getmetatable(p)['.get'].x, nil)
  raises(fielderror('origin'), getmetatable(CCRect())['.set'].origin, nil, CCPoint())
end)

case('origin and size alias the rectangle; assigning copies; nil is refused', function()
  local r = CCRect(1, 2, 3, 4)
  r.origin.x = 10
  eq(10, r:getMinX())
  local p = CCPoint(7, 8)
  r.origin = p
  p.x = 0
  eq(7, r.origin.x)
  r.size = CCSizeMake(20, 30)
  eq(27, r:getMaxX()) eq(23, r:getMidY())
  raises('invalid type in variable assignment.', function() r.origin = nil end)
  raises('invalid type in variable assignment.', function() r.size = CCPoint() end)
end)

-- Collections and frames, as a script's later calls would meet them.
local function later()
  for _ = 1, 3 do
    collectgarbage()
    T.step(1)
  end
end

case('a field taken from a temporary value keeps that value alive', function()
  local node = CCNode:create()
  node:setContentSize(CCSizeMake(30, 40))
  local origin, size = node:boundingBox().origin, node:boundingBox().size
  local config = ccBezierConfig:new_local()
  config.endPosition = ccp(5, 6)
  local ending = config.endPosition
  config = nil
  later()
  eq(0, origin.x) eq(40, size.height) eq(6, ending.y)
  origin.x = 7
  eq(7, origin.x)
  -- What the engine and the point functions do with such fields, after collections.
  local rows = {
    { 'ccpAdd', function() return ccpAdd(origin, ending).x end, 12 },
    { 'ccpClamp', function() return ccpClamp(ending, origin, origin).x end, 7 },
    { 'ccpLineIntersect', function() return type(ccpLineIntersect(origin, ending, origin, ending, 0, 0)) end, 'boolean' },
    { 'CCSizeApplyAffineTransform',
      function() return CCSizeApplyAffineTransform(size, CCAffineTransformMakeIdentity()).height end, 40 },
    { 'equals', function() return origin:equals(origin) end, true },
  }
  later()
  each(rows, function(row) eq(row[3], (row[2]()), row[1]) end)
end)

case('read-only values answer const methods and are refused by the others', function()
  local r = T.const('CCRect')
  eq(true, r:equals(CCRectMake(0, 0, 0, 0)))
  eq(true, r:containsPoint(ccp(0, 0)))
  eq(true, r:intersectsRect(CCRectMake(0, 0, 1, 1)))
  raisesexactly(ferror('getMinX', 1, 'const CCRect', 'CCRect'), CCRect.getMinX, r)
  raisesexactly(ferror('equals', 2, 'nil', 'value'), CCPoint.equals, ccp(1, 1), nil)
  eq(true, ccp(1, 2):equals(CCPointMake(1, 2)))
  eq(true, CCSizeMake(1, 2):equals(CCSize(1, 2)))
end)

case('point functions', function()
  local a, b = ccp(3, 4), ccp(1, -2)
  local function pt(p) return string.format('%.6g,%.6g', p.x, p.y) end
  local rows = {
    { '-3,-4', pt(ccpNeg(a)) }, { '4,2', pt(ccpAdd(a, b)) }, { '2,6', pt(ccpSub(a, b)) },
    { '6,8', pt(ccpMult(a, 2)) }, { pt(ccpMult(ccpAdd(a, b), 0.5)), pt(ccpMidpoint(a, b)) },
    { -5, ccpDot(a, b) }, { -10, ccpCross(a, b) }, { '-4,3', pt(ccpPerp(a)) }, { '4,-3', pt(ccpRPerp(a)) },
    { 25, ccpLengthSQ(a) }, { 5, ccpLength(a) }, { 40, ccpDistanceSQ(a, b) }, { '0.6,0.8', pt(ccpNormalize(a)) },
    { 2, clampf(5, 0, 2) }, { '1,0', pt(ccpForAngle(0)) }, { 0, ccpToAngle(ccp(1, 0)) },
    { '3,4', pt(ccpFromSize(CCSizeMake(3, 4))) }, { '3,-8', pt(ccpCompMult(a, b)) },
    { true, ccpFuzzyEqual(a, ccp(3.05, 4), 0.1) }, { false, ccpSegmentIntersect(a, b, ccp(9, 9), ccp(9, 10)) },
  }
  for i, row in ipairs(rows) do eq(row[1], row[2], 'row ' .. i) end
  local res = pack(ccpLineIntersect(ccp(0, 0), ccp(1, 0), ccp(0, 1), ccp(1, 1), 7, 8))
  eq(3, res.n) eq(false, res[1])
  res = pack(ccpLineIntersect(ccp(0, 0), ccp(2, 2), ccp(0, 2), ccp(2, 0), 0, 0))
  eq(true, res[1]) eq(0.5, res[2]) eq(0.5, res[3])
  raisesexactly(ferror('ccpLineIntersect', 5, '[no object]', 'number'), ccpLineIntersect, a, b, a, b)
  raisesexactly(ferror('ccpAdd', 2, 'nil', 'value'), ccpAdd, a, nil)
  raisesexactly(ferror('ccpAdd', 1, 'CCSize', 'const CCPoint'), ccpAdd, CCSize(), a)
  eq('1,1', pt(ccpIntersectPoint(ccp(0, 0), ccp(2, 2), ccp(0, 2), ccp(2, 0))))
end)

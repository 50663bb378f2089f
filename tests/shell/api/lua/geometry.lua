-- Geometry values: constructors, fields, equality, distance and rectangle tests.

case('Dist rounds half away from zero over a float sum', function()
  local rows = { { 0, 0, 3, 4, 5 }, { 0, 0, 1, 1, 1 }, { 0, 0, 1, 2, 2 }, { 5, 5, 5, 5, 0 },
                 { 0, 0, -3, -4, 5 }, { 0, 0, 2, 1, 2 }, { 0, 0, 1, 3, 3 },
                 { -2147483648, 0, 2147483647, 0, 1 } }
  for _, r in ipairs(rows) do
    eq(r[5], VxPoint(r[1], r[2]):Dist(VxPoint(r[3], r[4])), table.concat(r, ','))
  end
end)

case('IsIn includes both edges; Width and Height', function()
  local r = VxRect(10, 20, 30, 40)
  local rows = { { 10, 20, true }, { 30, 40, true }, { 31, 40, false }, { 9, 20, false },
                 { 30, 41, false }, { 30.9, 40.9, true } }
  for _, row in ipairs(rows) do eq(row[3], r:IsIn(row[1], row[2]), row[1] .. ',' .. row[2]) end
  eq(20, r:Width()) eq(20, r:Height())
  local bad = VxRect(5, 0, 1, 0)
  eq(-4, bad:Width())
  eq(false, bad:IsIn(3, 0))
end)

case('copies, equality and float fields', function()
  local a = VxRect(1, 2, 3, 4)
  local b = VxRect(a)
  b.l = 100
  eq(1, a.l) eq(100, b.l)
  ok(VxPoint(1, 2) == VxPoint(1, 2), 'equal points')
  ok(not (VxPoint(1, 2) == VxPoint(2, 1)), 'unequal points')
  ok(VxPoint(1, 2) ~= 5, 'point and number')
  local v = VxVector(0.1, 0.2)
  ok(v.x ~= 0.1 and math.abs(v.x - 0.1) < 1e-7, 'single precision')
  local s = VxSize:new_local(7, 8)
  eq(7, s.w) eq(8, s.h)
  local z = VxRect()
  eq(0, z.r)
end)

case('values the scripts make: one handle per value, delete kills it, collection keeps the rest', function()
  local keep = {}
  for i = 1, 300 do
    local p = VxPoint(i, -i)
    if i % 3 == 0 then keep[#keep + 1] = p end
  end
  collectgarbage('collect')
  for k, p in ipairs(keep) do eq(3 * k, p.x) eq(-3 * k, p.y) end
  local p = VxPoint(5, 6)
  ok(rawequal(p, tolua.cast(p, 'VxPoint')), 'the same value finds the same handle')
  local makers = { function() return VxPoint:new_local(1, 2) end, function() return VxRect(VxRect(1, 2, 3, 4)) end,
                   function() return VxSize(1, 2) end, function() return VxVector:new_local(1, 2) end }
  for _, make in ipairs(makers) do
    local v = make()
    v:delete()
    ok(getmetatable(v) == nil, 'deleted handle has no class')
    raises("error in function 'delete'", VxPoint.delete, v)
  end
  collectgarbage('collect')
  local r = VxRect(VxRect(1, 2, 3, 4))
  eq(2, r:Width()) eq(4, r.b)
end)

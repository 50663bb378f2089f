-- The value records: constructors, fields, aliasing struct fields, the colour and
-- vertex makers, and the number rule of bytes and unsigned fields.

local records = {
  ccColor3B = { 'r', 'g', 'b' }, ccColor4B = { 'r', 'g', 'b', 'a' }, ccColor4F = { 'r', 'g', 'b', 'a' },
  ccVertex2F = { 'x', 'y' }, ccVertex3F = { 'x', 'y', 'z' }, ccTex2F = { 'u', 'v' },
  ccPointSprite = { 'pos', 'color', 'size' }, ccQuad2 = { 'tl', 'tr', 'bl', 'br' },
  ccQuad3 = { 'bl', 'br', 'tl', 'tr' }, ccV2F_C4B_T2F = { 'vertices', 'colors', 'texCoords' },
  ccV2F_C4F_T2F = { 'vertices', 'colors', 'texCoords' }, ccV3F_C4B_T2F = { 'vertices', 'colors', 'texCoords' },
  ccV2F_C4B_T2F_Quad = { 'bl', 'br', 'tl', 'tr' }, ccV3F_C4B_T2F_Quad = { 'tl', 'bl', 'tr', 'br' },
  ccV2F_C4F_T2F_Quad = { 'bl', 'br', 'tl', 'tr' }, ccBlendFunc = { 'src', 'dst' },
  ccT2F_Quad = { 'bl', 'br', 'tl', 'tr' }, ccAnimationFrameData = { 'texCoords', 'delay', 'size' },
}

case('every record is made zeroed by new, new_local and its class call', function()
  for name, fields in pairs(records) do
    local class = _G[name]
    local made = class:new()
    tolua.takeownership(made) -- new values are never collected otherwise
    for _, v in ipairs({ made, class:new_local(), class() }) do
      eq(name, tolua.type(v), name)
      for _, f in ipairs(fields) do
        local x = v[f]
        if type(x) == 'number' then eq(0, x, name .. '.' .. f) else ok(x ~= nil, name .. '.' .. f) end
      end
    end
  end
end)

case('new survives collection; new_local and the class call are collected', function()
  local gone = setmetatable({}, { __mode = 'v' })
  local kept = ccColor3B:new()
  gone[1], gone[2], gone[3] = ccColor3B:new_local(), ccColor3B(), kept
  T.gc()
  eq(nil, gone[1]) eq(nil, gone[2])
  ok(rawequal(kept, gone[3]), 'new is still referenced here')
  tolua.takeownership(kept)
end)

case('makers convert each number by the byte and float rules', function()
  local rows = {
    { ccc3(300, -1, 12.9), { r = 44, g = 255, b = 12 } },
    { ccc4(0, 256, 0, 0), { r = 0, g = 0, b = 0, a = 0 } },
    { ccc4('7', 1e300, 0/0, -256), { r = 7, g = 0, b = 0, a = 0 } },
    { ccc4f(1, 0.5, 0, 2), { r = 1, g = 0.5, b = 0, a = 2 } },
    { vertex2(1.5, -2), { x = 1.5, y = -2 } },
    { vertex3(1, 2, 3), { x = 1, y = 2, z = 3 } },
    { tex2(0.25, 0.75), { u = 0.25, v = 0.75 } },
  }
  for i, row in ipairs(rows) do
    for k, want in pairs(row[2]) do eq(want, row[1][k], 'row ' .. i .. ' ' .. k) end
  end
end)

case('colour conversions divide by 255 in single precision', function()
  local f = ccc4FFromccc3B(ccc3(255, 0, 51))
  eq(1, f.r) eq(0, f.g) eq(1, f.a)
  ok(math.abs(f.b - 0.2) < 1e-7 and f.b ~= 0.2, 'b is 0.2 as a float')
  local g = ccc4FFromccc4B(ccc4(0, 255, 0, 51))
  eq(1, g.g) eq(f.b, g.a)
  eq(true, ccc4FEqual(g, g))
  local h = ccc4f(g.r, g.g, g.b, g.a + 2^-26)
  eq(false, ccc4FEqual(g, h))
end)

case('setting fields: bytes keep low bits, unsigned clamp, floats round', function()
  local rows = {
    { ccColor4B(), 'r', 256, 0 }, { ccColor4B(), 'a', -1, 255 }, { ccColor4B(), 'g', '300', 44 },
    { ccBlendFunc(), 'src', -1, 0 }, { ccBlendFunc(), 'dst', 2^40, 4294967295 },
    { ccBlendFunc(), 'src', 771.9, 771 }, { ccVertex2F(), 'x', 0.1, 0.10000000149011612 },
    { ccVertex2F(), 'y', 1e300, math.huge },
  }
  for _, row in ipairs(rows) do
    row[1][row[2]] = row[3]
    eq(row[4], row[1][row[2]], row[2] .. ' = ' .. tostring(row[3]))
  end
end)

case('a struct field aliases its owner; assigning copies; a wrong type is refused', function()
  local s = ccPointSprite()
  local pos = s.pos
  pos.x = 5
  eq(5, s.pos.x)
  local v = vertex2(7, 8)
  s.pos = v
  v.x = 0
  eq(7, s.pos.x)
  eq(verror('invalid type in variable assignment.', 'ccVertex3F', 'ccVertex2F'),
     failure(function() s.pos = vertex3(1, 2, 3) end):gsub('^.-:%d+: ', ''))
  raises('invalid type in variable assignment.', function() s.pos = nil end)
  raises('invalid type in variable assignment.', function() s.size = 'x' end)
  raises(fielderror('size'), getmetatable(s)['.get'].size, nil)
end)

case('fields of fields keep the outermost value alive', function()
  local sprite = CCSprite:create()
  local vertex = sprite:getQuad().tl.vertices
  local texCoords = sprite:getQuad().bl.texCoords
  local colours = ccV3F_C4B_T2F_Quad().tr.colors
  for _ = 1, 3 do
    collectgarbage()
    T.step(1)
  end
  vertex.x = 3 eq(3, vertex.x)
  texCoords.u = 0.5 eq(0.5, texCoords.u)
  colours.r = 9
  local gradient = CCLayerGradient:create(colours, colours)
  eq(9, gradient:getStartColor().r)
end)

case('colour parameters take the plain type only', function()
  local c = T.const('ccColor3B')
  raisesexactly(ferror('ccc4FFromccc3B', 1, 'const ccColor3B', 'ccColor3B'), ccc4FFromccc3B, c)
  raisesexactly(ferror('ccc4FFromccc3B', 1, 'nil', 'value'), ccc4FFromccc3B, nil)
  raisesexactly(ferror('ccc3', 4, 'number', '[no object]'), ccc3, 1, 2, 3, 4)
  raisesexactly(ferror('ccc3', 2, 'boolean', 'number'), ccc3, 1, true, 3)
end)

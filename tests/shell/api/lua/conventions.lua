-- The binding conventions every class follows: calling forms, argument checks and
-- their texts, nil self, overload fallback, number narrowing, strings, booleans,
-- echoed references, fields, ownership, delete and singleton getters.

case('calling forms make points; static and member calls', function()
  local made = VxPoint:new(3, 4)
  for _, make in ipairs({ function() return VxPoint(3, 4) end,
                          function() return VxPoint:new_local(3, 4) end,
                          function() return made end }) do
    local p = make()
    eq(3, p.x) eq(4, p.y)
  end
  made:delete()
  local p = VxPoint:new(1, 1)
  p:delete()
  for _, class in ipairs({ VxVector, VxSize, VxRect }) do class:new():delete() end
  eq(true, CVxDirUtils:DirStat(T.dir))
end)

case('a failed check raises the function name; static needs its class table', function()
  raises("error in function 'new'", VxPoint.new, VxPoint, 'a', {})
  raises("error in function 'MkDir'", CVxDirUtils.MkDir, VxPoint, T.dir .. 'x')
  raises("error in function 'Dist'", VxPoint(1, 1).Dist, VxPoint(1, 1), nil)
  raises("error in function 'Width'", VxRect.Width, VxPoint(1, 1))
  raises("error in function '.eq'", rawget(VxPoint, '.eq'), VxPoint(1, 1), 5)
end)

case('overloads fall back from the last form to the first, which raises', function()
  raises("error in function 'new'.", VxPoint.new, VxPoint, 3)
  raises("error in function 'new'.", VxRect.new_local, VxRect, nil)
  local r = VxRect(1, 2, 3, 4)
  local c = VxRect(r)
  eq(4, c.b)
end)

case('a nil self raises invalid self', function()
  T.create('CEnvRoot')
  raises("invalid 'self' in function 'IsReloading'", CEnvRoot.IsReloading, nil)
  raises("invalid 'self' in function 'operator=='", rawget(VxPoint, '.eq'), nil, VxPoint(1, 1))
  raises("invalid 'self' in accessing variable 'x'", getmetatable(VxPoint(0, 0))['.get'].x, nil)
end)

case('a field accessor given another type as self reports no self', function()
  local get, set = getmetatable(VxRect(0, 0, 0, 0))['.get'].b, getmetatable(VxRect(0, 0, 0, 0))['.set'].b
  eq(4, get(VxRect(1, 2, 3, 4)))
  for _, other in ipairs({ VxPoint(1, 2), VxSize(1, 2), VxRect, 7 }) do
    raises("invalid 'self' in accessing variable 'b'", get, other)
    raises("invalid 'self' in accessing variable 'b'", set, other, 1)
  end
end)

case('numbers narrow through a defined path', function()
  local r = IVxHttp.Request()
  local rows = {
    { 'usPort', 65616, 80 }, { 'usPort', -1, 65535 }, { 'usPort', 1e300, 65535 },
    { 'ucRetry', 258, 2 }, { 'ucRetry', 0/0, 0 }, { 'uReqId', 2^32 + 5, 5 },
    { 'nSocketErrno', 8001.9, 8001 }, { 'nSocketErrno', -8001.9, -8001 },
    { 'nSocketErrno', 2^31, -2^31 }, { 'nSocketErrno', -1e300, 0 },
    { 'usPort', '8080', 8080 },
    { 'nErrorCode', -1, 4294967295 }, { 'nTimeReq', 2^32 + 7, 7 },
  }
  for _, row in ipairs(rows) do
    r[row[1]] = row[2]
    eq(row[3], r[row[1]], row[1] .. ' = ' .. tostring(row[2]))
  end
  local v = VxVector(1e300, -1e300)
  eq(math.huge, v.x) eq(-math.huge, v.y)
end)

case('strings end at a zero byte; nil reads as empty', function()
  local r = IVxHttp.Request()
  r.strHost = 'ab\0cd'
  eq('ab', r.strHost)
  r.strHost = nil
  eq('', r.strHost)
  local res = pack(r:AddHeader('x\0y', nil))
  eq(2, res.n) eq('x', res[1]) eq('', res[2])
end)

case('booleans: nil reads as false', function()
  local r = IVxHttp.Request()
  eq(true, r.bHttpNewVer)
  r.bHttpNewVer = nil
  eq(false, r.bHttpNewVer)
  raises('invalid type in variable assignment.', function() r.bHttpNewVer = 1 end)
end)

case('field errors and echoed references', function()
  local r = IVxHttp.Request()
  raises('invalid type in variable assignment.', function() r.usPort = 'port' end)
  raises('invalid type in variable assignment.', function() r.Header = nil end)
  local res = pack(CVxDirUtils:Rename(T.dir .. 'none', T.dir .. 'other'))
  eq(3, res.n) eq(false, res[1]) eq(T.dir .. 'none', res[2]) eq(T.dir .. 'other', res[3])
end)

case('collector objects are freed; new objects need delete', function()
  for i = 1, 200 do local p = VxPoint(i, i); local q = VxPoint:new_local(i, i) end
  collectgarbage('collect')
  local owned = VxEvtArgs:new(5)
  eq(5, owned:GetEvtType())
  owned:delete()
  local local_ = VxEvtArgs:new_local(6)
  local_:delete()   -- the collector lets go of it: freed once
  collectgarbage('collect')
end)

case('GetSingleton before the service exists logs and returns nil', function()
  local mark = #T.log()
  eq(nil, CNetMgr:GetSingleton())
  ok(logged(mark, '*ASSERT(s_singleton) in 43 line of ../../../../include/TSingleton*'), 'assertion logged')
  raises("error in function 'GetSingleton'", CNetMgr.GetSingleton, CNetMgr, 1)
end)

case('WriteLog writes its text unchanged', function()
  local mark = #T.log()
  WriteLog('100%s done %d')
  ok(logged(mark, '100%s done %d'), 'text logged as given')
  DbgPrtCon('%s%s%s') DbgPrtOut('%n')
  ok(TimeGetTime() >= 0, 'clock')
end)

case('checks that passed a class before still refuse every other value', function()
  local p, q = VxPoint(0, 0), VxPoint(3, 4)
  for i = 1, 3 do eq(5, p:Dist(q)) end
  local dead = VxPoint:new(1, 1)
  dead:delete()
  local others = { VxSize(3, 4), setmetatable({}, getmetatable(q)), dead, 5, 'x', VxRect(),
                   VxEvtArgs(1) }
  for i, v in ipairs(others) do
    raises("error in function 'Dist'", p.Dist, p, v)
    raises("error in function 'Dist'", p.Dist, v, q)
  end
  -- A subclass passes its base's checks; the base does not pass the subclass's.
  local base, derived = VxEvtArgs(7), VxReflectEvtArgs(8)
  for i = 1, 3 do eq(7, base:GetEvtType()) eq(8, derived:GetEvtType()) end
  for i = 1, 3 do VxReflectEvtArgs:new(i):delete() end
  raises("error in function 'delete'", VxReflectEvtArgs.delete, VxEvtArgs(1))
  -- What a subclass passed at one check passes nowhere else.
  for i = 1, 3 do
    raises("error in function 'GetEvtType'", VxEvtArgs.GetEvtType, VxPoint(1, 1))
    raises("error in function 'Dist'", p.Dist, p, derived)
    raises("error in function 'Dist'", p.Dist, derived, p)
  end
end)

case('member lookup: peers, variables, number keys and bases', function()
  local p = VxPoint(3, 4)
  eq(3, p.x) eq(nil, p.missing) eq(nil, p['1']) eq(nil, p[1]) eq(nil, p[' nan']) eq(nil, p[''])
  eq(rawget(VxPoint, 'new'), p.new)
  eq(rawget(VxPoint, 'Dist'), p.Dist)
  local derived = VxReflectEvtArgs(9)
  eq(rawget(VxEvtArgs, 'GetEvtType'), derived.GetEvtType)
  local peer = { extra = 1, Dist = function() return 'peer' end }
  tolua.setpeer(p, peer)
  eq(1, p.extra) eq('peer', p:Dist(p)) eq(3, p.x)
  tolua.setpeer(p, nil)
  eq(nil, p.extra) eq(0, p:Dist(VxPoint(3, 4)))
end)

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

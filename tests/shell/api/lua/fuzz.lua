-- Every binding called with wrong types, nil, extra arguments, huge numbers, NaN and
-- strings with a zero byte in every position: only Lua errors may come out.

-- Calls that would touch the file system outside the test folder or the network, or
-- free what the binding does not own; they have their own tests. The run time's
-- collector entry ('.collector') is its own hook, not a binding, and is not called.
local skip = { MkDir = true, RmDir = true, DelFile = true, ClrContent = true, Rename = true,
               Connect = true, CreateInstance = true, delete = true, ['.collector'] = true }

local function zeroes(s)
  local out = {}
  for i = 1, #s + 1 do out[#out + 1] = s:sub(1, i - 1) .. '\0' .. s:sub(i) end
  return out
end

local function pool()
  local values = { nil, true, false, 0, -1, 1.5, 2^31, -2^31 - 1, 2^32, 2^53, 1e308, -1e308,
                   0/0, math.huge, -math.huge, '', 'abc', '12', {}, function() end,
                   coroutine.create(function() end), VxPoint(1, 2), VxRect(1, 2, 3, 4),
                   VxEvtArgs(1), IVxHttp.Request(), IVxHttp.Response(), CVxUtil, VxPoint }
  local n = 28
  for _, s in ipairs(zeroes('ab')) do n = n + 1 values[n] = s end
  return values, n
end

-- An object of each class, to serve as self.
local function instances()
  T.create('CVxUtil') T.create('CVariableSystem') T.create('CReflectSystem')
  T.create('CRelayEvent') T.create('CEnvRoot') T.create('CEngineDelegate')
  return {
    VxVector = VxVector(1, 2), VxPoint = VxPoint(1, 2), VxSize = VxSize(1, 2), VxRect = VxRect(1, 2, 3, 4),
    CMd5 = CMd5('x'), VxEvtArgs = VxEvtArgs(1), VxReflectEvtArgs = VxReflectEvtArgs(1, 2, 3, 'x'),
    VxEvent = VxEvent(), CVxUtil = CVxUtil:GetSingleton(), CVariableSystem = CVariableSystem:GetSingleton(),
    CReflectSystem = CReflectSystem:GetSingleton(), CRelayEvent = CRelayEvent:GetSingleton(),
    CEnvRoot = CEnvRoot:GetSingleton(), CEngineDelegate = CEngineDelegate:GetSingleton(),
    ['IVxHttp.Request'] = IVxHttp.Request(), ['IVxHttp.Response'] = IVxHttp.Response(),
    ['IVxHttp.DownloadInfo'] = IVxHttp.DownloadInfo(1, 2), ['CVxUtil.SALT_KEY_INFO'] = CVxUtil.SALT_KEY_INFO(),
    ['CVxUtil.MEM_INFO'] = CVxUtil:GetSingleton():GetCurrentMem(),
  }
end

local function tables()
  local list = {}
  local top = { 'CVxUtil', 'VxVector', 'VxPoint', 'VxSize', 'VxRect', 'CMd5', 'VxEvtArgs', 'VxEvtFunc',
                'CNetMgr', 'CVariableSystem', 'CReflectSystem', 'VxReflectEvtArgs', 'CRelayEvent',
                'CEnvRoot', 'CVxDirUtils', 'VxEvent', 'CVxFilePack', 'IHttpBufferReader', 'IVxHttp',
                'CEngineDelegate', 'CUMengAgent', 'CTalkingDataAgent', 'VxHostHelperAction' }
  for _, name in ipairs(top) do list[#list + 1] = { name, _G[name] } end
  for _, path in ipairs({ 'CVxUtil.MEM_INFO', 'CVxUtil.SALT_KEY_INFO', 'VxEvent.Args', 'IVxHttp.Response',
                          'IVxHttp.Request', 'IVxHttp.DownloadInfo' }) do
    local outer, inner = path:match('([%w_]+)%.([%w_]+)')
    list[#list + 1] = { path, _G[outer][inner] }
  end
  return list
end

local calls = 0
-- Calls f with each pool value in each of the first four positions, the others
-- plausible, then with one extra argument; a new object is deleted again.
local function hammer(name, f, self, values, n)
  local plausible = { 1, 's', 2, 't', 3 }
  for arity = 0, 4 do
    for pos = 1, arity do
      for i = 1, n do
        local args = { plausible[1], plausible[2], plausible[3], plausible[4] }
        args[pos] = values[i]
        local res = pack(pcall(f, self, unpack(args, 1, arity)))
        calls = calls + 1
        if name == 'new' and res[1] and type(res[2]) == 'userdata' then res[2]:delete() end
        if not res[1] then ok(type(res[2]) == 'string', name .. ' error is text') end
      end
    end
    local res = pack(pcall(f, self, unpack(plausible, 1, arity + 1)))
    if name == 'new' and res[1] and type(res[2]) == 'userdata' then res[2]:delete() end
    calls = calls + 1
  end
end

case('every function with hostile arguments', function()
  local values, n = pool()
  local objects = instances()
  for _, entry in ipairs(tables()) do
    local name, class = entry[1], entry[2]
    for key, f in pairs(class) do
      if type(key) == 'string' and type(f) == 'function' and not key:find('^__') and not skip[key] then
        for _, self in ipairs({ class, objects[name] or false, VxSize(1, 1) }) do
          hammer(key, f, self, values, n)
        end
        hammer(key, f, nil, values, n)
      end
    end
  end
  for _, sub in ipairs({ Vx.Utf8, Vx.Zlib, Vx.BlockLZ }) do
    for key, f in pairs(sub) do
      for i = 1, n do
        pcall(f, values[i]) pcall(f, values[i], values[i]) pcall(f) calls = calls + 3
      end
    end
  end
  for _, g in ipairs({ 'WriteLog', 'DbgPrtCon', 'DbgPrtOut', 'TimeGetTime', 'VxGetStr', 'VxUnzip',
                       'tolua_LuaExport_VxHostHelperAction_MakeCallback00' }) do
    for i = 1, n do
      pcall(_G[g], values[i]) pcall(_G[g], values[i], values[i]) pcall(_G[g], VxHostHelperAction, values[i], 1)
      calls = calls + 3
    end
  end
  ok(calls > 10000, 'calls made: ' .. calls)
  collectgarbage('collect')
end)

case('every field with hostile values', function()
  local values, n = pool()
  local objects = instances()
  for name, obj in pairs(objects) do
    local mt = getmetatable(obj)
    local sets = {}
    while mt do
      for field, _ in pairs(rawget(mt, '.set') or {}) do sets[field] = true end
      mt = getmetatable(mt)
    end
    for field in pairs(sets) do
      for i = 1, n do
        pcall(function() obj[field] = values[i] end)
        pcall(function() return obj[field] end)
      end
      pcall(getmetatable(obj)['.get'] and getmetatable(obj)['.get'][field] or type, nil)
    end
  end
  collectgarbage('collect')
end)

case('directory calls with hostile names stay in the test folder', function()
  for _, s in ipairs(zeroes('dd')) do
    local p = T.dir .. s
    CVxDirUtils:MkDir(p) CVxDirUtils:FileStat(p, 2^40) CVxDirUtils:DirStat(p)
    CVxDirUtils:Rename(p, p .. 'x') CVxDirUtils:ClrContent(p) CVxDirUtils:RmDir(p) CVxDirUtils:DelFile(p)
  end
  for _, bad in ipairs({ {}, true, VxPoint(1, 1), function() end }) do
    ok(not pcall(CVxDirUtils.MkDir, CVxDirUtils, bad), 'refused')
  end
end)

-- HTTP client records, the download sink and the client's functions.

case('a new request and its fields', function()
  IVxHttp:CreateInstance()
  local r = IVxHttp.Request()
  eq('POST', r.strMethod) eq(80, r.usPort) eq(true, r.bHttpNewVer) eq('/', r.strAction)
  ok(r.uReqId > 0, 'request id')
  eq(true, r:IsSucc())
  r.nErrorCode = IVxHttp.ERR_TIMEOUT
  eq(false, r:IsSucc())
  r:Reset()
  eq(0, r.nErrorCode)
  local res = pack(r:AddHeader('a', 'b'))
  eq(2, res.n) eq('a', res[1]) eq('b', res[2])
  res = pack(r:SetDownloadFile(T.dir .. 'dl.bin'))
  eq(1, res.n) eq(T.dir .. 'dl.bin', res[1])
  eq(true, r.bDownloadFile)
  eq('ab', (r:AddBuffer('ab\0cd')))
  local copy = IVxHttp.Request()
  copy.Header = r.Header
  copy.Buffer = r.Buffer
  copy.objResponse = r.objResponse
  raises('invalid type in variable assignment.', function() copy.objResponse = nil end)
end)

case('DownloadInfo forms', function()
  local d = IVxHttp.DownloadInfo:new_local(100, 40)
  eq(100, d.nTotalSize) eq(40, d.nRecvSize)
  local z = IVxHttp.DownloadInfo()
  eq(0, z.nTotalSize) eq(0, z.nRecvSize)
  local n = IVxHttp.DownloadInfo:new(1, 2)
  n:delete()
end)

case('a sink moves between requests only from its holder; the old one is released', function()
  IVxHttp:CreateInstance()
  local a = IVxHttp.Request()
  local b = IVxHttp.Request()
  a:SetDownloadFile(T.dir .. 'a.bin')
  b:SetDownloadFile(T.dir .. 'b.bin')
  local sinkA = a.pBufferReader
  local mark = #T.log()
  b.pBufferReader = sinkA
  ok(logged(mark, 'another request'), 'refusal logged')
  eq(T.dir .. 'b.bin', b.pBufferReader:GetFileName())
  b.pBufferReader = nil
  eq(nil, b.pBufferReader)
  a.pBufferReader = sinkA
  eq(T.dir .. 'a.bin', a.pBufferReader:GetFileName())
end)

case('ReadBuffer never reads past its text', function()
  IVxHttp:CreateInstance()
  local r = IVxHttp.Request()
  r:SetDownloadFile(T.dir .. 'rb.bin')
  local sink = r.pBufferReader
  eq(true, sink:OpenFile())
  eq(true, sink:ReadBuffer('abc', 1000))
  eq(true, sink:ReadBuffer('de\0f', 4))
  eq(true, sink:ReadBuffer('zz', -5))
  sink:CloseFile()
  local res = pack(CVxDirUtils:FileStat(T.dir .. 'rb.bin', 0))
  eq(true, res[1]) eq(5, res[3])
  eq(T.dir .. 'rb.bin', (sink:SetFileName(T.dir .. 'rb.bin')))
  local owned = IVxHttp.Request:new()
  owned:SetDownloadFile(T.dir .. 'x.bin')
  raises("not the script's own", function() owned.pBufferReader:delete() end)  -- the request's sink
  ok(owned.pBufferReader ~= nil, 'the sink stays with the request')
  owned:delete()
end)

case('the client: instance, send, progress, release twice', function()
  IVxHttp:ReleaseInstance()
  eq(nil, IVxHttp:GetInstance())
  eq(true, IVxHttp:CreateInstance())
  local http = IVxHttp:GetInstance()
  ok(http ~= nil, 'instance')
  eq(true, http:Init())
  eq(nil, http:GetDownloadInfo(123456))
  raises("error in function 'SendRequest'", http.SendRequest, http, nil)
  IVxHttp:ReleaseInstance()
  IVxHttp:ReleaseInstance()
  eq(nil, IVxHttp:GetInstance())
end)

case('handles on a released sink or on a deleted request raise instead of reaching freed memory', function()
  IVxHttp:CreateInstance()
  local r = IVxHttp.Request:new()
  r:SetDownloadFile(T.dir .. 'one.bin')
  local old = r.pBufferReader
  r:SetDownloadFile(T.dir .. 'two.bin')
  raises("error in function 'GetFileName'", IHttpBufferReader.GetFileName, old)
  ok(not pcall(function() return old:GetFileName() end), 'method call on a dead handle')
  local sink, header, response = r.pBufferReader, r.Header, r.objResponse
  local other = IVxHttp.Request()
  r:delete()
  raises("error in function 'GetFileName'", IHttpBufferReader.GetFileName, sink)
  raises('invalid type in variable assignment.', function() other.Header = header end)
  raises('invalid type in variable assignment.', function() other.objResponse = response end)
  raises("error in function 'IsSucc'", IVxHttp.Request.IsSucc, r)
end)

case('the client handle dies with ReleaseInstance', function()
  IVxHttp:CreateInstance()
  local http = IVxHttp:GetInstance()
  IVxHttp:ReleaseInstance()
  raises("error in function 'Init'", IVxHttp.Init, http)
  IVxHttp:CreateInstance()
  eq(true, IVxHttp:GetInstance():Init())
end)

case('delete refuses what the script does not own: struct fields and records a getter hands out', function()
  IVxHttp:CreateInstance()
  local r = IVxHttp.Request:new_local()
  r:SetDownloadFile(T.dir .. 'owner.bin')
  T.progress(r.uReqId, 100, 40)
  local values = {
    { 'Request.objResponse', r.objResponse },
    { 'Request.pBufferReader', r.pBufferReader },
    { 'GetDownloadInfo record', IVxHttp:GetInstance():GetDownloadInfo(r.uReqId) },
    { 'the HTTP client', IVxHttp:GetInstance() },
  }
  for _, v in ipairs(values) do
    ok(v[2] ~= nil, v[1])
    if v[2].delete then
      -- a read-only record fails the type check first; either way a Lua error
      raises("error in function 'delete'", function() v[2]:delete() end)
    end
  end
  -- Nothing was freed: the request, its fields and the record are whole.
  eq(true, r:IsSucc())
  eq(T.dir .. 'owner.bin', r.pBufferReader:GetFileName())
  eq(100, IVxHttp:GetInstance():GetDownloadInfo(r.uReqId).nTotalSize)
  -- What the script made, it may delete: once.
  local made = { IVxHttp.Response:new(), IVxHttp.DownloadInfo:new(1, 2), VxRect:new(), (CMd5:new('abc')) }
  for _, m in ipairs(made) do
    m:delete()
    ok(not pcall(function() m:delete() end), 'a second delete raises')
  end
  -- A value handed back by copy is the script's.
  local key = CVxUtil:GetSingleton() and CVxUtil:GetSingleton():MakeSaltKey('a', 'b', 'c')
  if key then key:delete() end
end)

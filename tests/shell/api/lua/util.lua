-- Utility service, codecs, digests, directories and resource files.

case('digest vectors', function()
  local rows = { { '', 'd41d8cd98f00b204e9800998ecf8427e' }, { 'a', '0cc175b9c0f1b6a831c399e269772661' },
                 { 'abc', '900150983cd24fb0d6963f7d28e17f72' },
                 { 'message digest', 'f96b697d7cb7938d525a2f31aaf161d0' } }
  for _, r in ipairs(rows) do
    for _, make in ipairs({ function(t) return CMd5:new_local(t) end, function(t) return CMd5(t) end }) do
      local res = pack(make(r[1]))
      eq(2, res.n) eq(r[1], res[2])
      eq(r[2], res[1]:GetResult(), r[1])
    end
  end
  local f = io.open(T.dir .. 'm.txt', 'w') f:write('abc') f:close()
  eq('900150983cd24fb0d6963f7d28e17f72', CMd5(T.dir .. 'm.txt', false):GetResult())
end)

case('directories', function()
  local d = T.dir .. 'sub'
  eq(true, (CVxDirUtils:MkDir(d)))
  eq(true, (CVxDirUtils:DirStat(d)))
  local f = io.open(d .. '/f.txt', 'w') f:write('12345') f:close()
  local res = pack(CVxDirUtils:FileStat(d .. '/f.txt', 0))
  eq(3, res.n) eq(true, res[1]) eq(5, res[3])
  res = pack(CVxDirUtils:FileStat(d .. '/none', 0))
  eq(false, res[1]) eq(d .. '/none', res[2]) eq(0, res[3])
  eq(true, (CVxDirUtils:Rename(d .. '/f.txt', d .. '/g.txt')))
  eq(true, (CVxDirUtils:DelFile(d .. '/g.txt')))
  eq(true, (CVxDirUtils:ClrContent(d)))
  eq(true, (CVxDirUtils:RmDir(d)))
  eq(false, (CVxDirUtils:DirStat(d)))
end)

case('codecs and the scrambler', function()
  -- Results are zero-terminated text: the compressed bytes up to their first zero.
  local text = string.rep('hello ', 20)
  local res = pack(Vx.Zlib.Deflate(text))
  eq(2, res.n) eq(text, res[2])
  eq((VxZlibDeflate(text)):match('^[^%z]*'), res[1])
  eq((VxBlockLZDeflate(text)):match('^[^%z]*'), (Vx.BlockLZ.Deflate(text)))
  res = pack(Vx.Zlib.Inflate('not zlib'))
  eq(2, res.n) eq('', res[1]) eq('not zlib', res[2])
  eq('abc', (Vx.Utf8.FromAnsi('abc')))
  eq('abc', (Vx.Utf8.ToAnsi('abc')))
  T.create('CVxUtil')
  local util = CVxUtil:GetSingleton()
  eq(CVxUtil.E_TP_MAC, CVxUtil:GetPlatform())
  local enc = util:Encrypt('secret')
  eq('secret', (util:Decrypt(enc)))
  eq(false, (util:IsDBCSLeadByte('abc', 0)))
  local m1, m2 = util:GetCurrentMem(), util:GetCurrentMem()
  ok(rawequal(m1, m2), 'one record')
  eq('number', type(m1.fCpuUsage))
  local key = util:MakeSaltKey('t', 'ty', T.dir .. 'none.xml')
  eq('string', type(key.strKey))
  eq('number', type(util:GetFontSize()))
  eq('', (CVxFilePack:Open('no/such/file')))
  eq('string', type(VxGetStr(1)))
  ok(VxUnzip(T.dir .. 'none.zip', T.dir) ~= nil, 'unzip result')
end)

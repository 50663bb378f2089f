-- The shape every bound function shares: check order, error texts, the class tables'
-- calls and base lookup, and one Lua value per engine object.

case('checks run self first, then each argument, then the end', function()
  local o = T.object()
  local rows = {
    { ferror('isEqual', 2, 'number', 'const CCObject'), pack(nil, 1, 2) },
    { selferror('isEqual'), pack(nil, o) },
    { ferror('isEqual', 1, 'class CCObject', 'CCObject'), pack(CCObject, o) },
    { ferror('isEqual', 1, 'table', 'CCObject'), pack({}, o) },
    { ferror('isEqual', 2, 'boolean', 'const CCObject'), pack(o, true, 2) },
    { ferror('isEqual', 3, 'number', '[no object]'), pack(o, o, 2) },
    { ferror('isEqual', 3, 'nil', '[no object]'), pack(o, o, nil) },
  }
  for _, row in ipairs(rows) do
    raisesexactly(row[1], o.isEqual, unpack(row[2], 1, row[2].n))
  end
end)

case('a dot call misses self and reports argument 1', function()
  raisesexactly(ferror('retain', 1, '[no object]', 'CCObject'), T.object().retain)
end)

case('a table holding an object in .c_instance passes as that object', function()
  local o = T.object()
  local n = o:retainCount()
  eq(n, CCObject.retainCount({ ['.c_instance'] = o }))
  ok(o:isEqual({ ['.c_instance'] = o }), 'the table stands for the object')
end)

case('one Lua value per engine object', function()
  local o = T.object()
  ok(rawequal(o, o:autorelease()), 'the same value comes back')
  o:retain() -- the pool releases the second entry
end)

case('a class table without .call is not callable', function()
  raisesexactly('Attempt to call a non-callable object.', CCObject)
end)

case('calling a class table passes on every result of its .call', function()
  local t = setmetatable({}, getmetatable(CCObject))
  rawset(t, '.call', function(self, a, b) return a, b, 3 end)
  local res = pack(t(1, 2))
  eq(3, res.n) eq(1, res[1]) eq(2, res[2]) eq(3, res[3])
end)

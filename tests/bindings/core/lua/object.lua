-- The reference-counted root: counting, comparing, copying, autorelease, and what a
-- destroyed object's value does.

case('retain and release move the count by one', function()
  local o = T.object()
  local n = o:retainCount()
  o:retain()
  eq(n + 1, o:retainCount())
  eq(false, o:isSingleReference())
  o:release()
  eq(n, o:retainCount())
  eq(n == 1, o:isSingleReference())
end)

case('isEqual is identity for a plain object; nil is not equal', function()
  local a, b = T.object(), T.object()
  eq(true, a:isEqual(a))
  eq(false, a:isEqual(b))
  eq(false, a:isEqual(nil))
end)

case('copy of a class that does not copy is nil; autorelease gives the same value', function()
  local o = T.object()
  eq(nil, o:copy())
  o:retain()
  ok(rawequal(o, o:autorelease()), 'autorelease returns self')
end)

case('every function refuses an extra argument with its own text', function()
  local o = T.object()
  local rows = { 'release', 'retain', 'isSingleReference', 'retainCount', 'copy', 'autorelease' }
  for _, name in ipairs(rows) do
    raisesexactly(ferror(name, 2, 'number', '[no object]'), o[name], o, 1)
  end
  raisesexactly(ferror('isEqual', 3, 'number', '[no object]'), o.isEqual, o, o, 1)
  raisesexactly(ferror('isEqual', 2, 'number', 'const CCObject'), o.isEqual, o, 1)
end)

case('a destroyed object keeps its value, whose calls raise the self error', function()
  local o = T.object()
  T.step()
  for _, name in ipairs({ 'release', 'retain', 'retainCount', 'isEqual', 'copy', 'autorelease' }) do
    if name == 'isEqual' then
      raisesexactly(selferror(name), o.isEqual, o, o)
    else
      raisesexactly(selferror(name), o[name], o)
    end
  end
end)

case('copy of a copying class is a new object typed CCObject, the caller releasing it', function()
  local s = CCString:create('text')
  local c = s:copy()
  eq('CCObject', tolua.type(c))
  ok(not rawequal(s, c), 'a new object')
  eq('text', tolua.cast(c, 'CCString'):getCString())
  eq(1, c:retainCount())
  c:release()
  raisesexactly(selferror('retainCount'), c.retainCount, c)
end)

-- Text field bindings: creation forms, the maximum length in characters or GBK
-- bytes, the placeholder colour, the delegate slot.
dofile(debug.getinfo(1, 'S').source:match('^@(.*/)') .. 'lib/classes.lua')

case('creation forms and the placeholder', function()
  local field = CCTextFieldTTF:textFieldWithPlaceHolder('name', 'Any', 20)
  eq('CCTextFieldTTF', tolua.type(field))
  eq('name', field:getPlaceHolder())
  eq('', field:getString())
  local boxed = CCTextFieldTTF:textFieldWithPlaceHolder('p', CCSizeMake(80, 20), kCCTextAlignmentRight, 'f', 10)
  eq(80, boxed:getDimensions().width)
  eq(2, boxed:getHorizontalAlignment())
  raises("error in function 'textFieldWithPlaceHolder'", CCTextFieldTTF.textFieldWithPlaceHolder,
         CCTextFieldTTF, 'p', nil, 0, 'f', 10)
  local grey = field:getColorSpaceHolder()
  eq(127, grey.r) eq(127, grey.g) eq(127, grey.b)
  raises(ferror('setColorSpaceHolder', 2, 'nil', 'value'), field.setColorSpaceHolder, field, nil)
  field:setString('typed')
  eq('typed', field:getString())
  field:setDelegate(nil)
end)

case('setMaxLens counts characters or GBK bytes; getMaxLens starts at -1', function()
  local field = CCTextFieldTTF:textFieldWithPlaceHolder('', 'f', 12)
  eq(-1, field:getMaxLens())
  field:setMaxLens(4)
  eq(4, field:getMaxLens())
  ok(field:attachWithIME(), 'attached')
  local rows = { { 'abcde', '' }, { 'a', 'a' }, { 'b', 'ab' }, { 'c', 'abc' }, { 'd', 'abcd' }, { 'e', 'abcd' } }
  for _, row in ipairs(rows) do
    T.type(row[1])
    eq(row[2], field:getString(), row[1])
  end
  field:setString('')
  field:setMaxLens(4, true)
  T.type('\228\184\173\230\150\135')  -- two Chinese characters: 4 GBK bytes
  eq(4, field:getCharCount())
  T.type('x')
  eq(4, field:getCharCount())
  raises("error in function 'setMaxLens'", field.setMaxLens, field, 4, 'yes')
  field:setMaxLens(2, nil)
  eq(2, field:getMaxLens())
  field:setPasswordMode(true)
  ok(field:detachWithIME(), 'detached')
end)

case('a delegate proxy hands the notifications to its hook and refuses nothing', function()
  local proxy = CCTextFieldDelegateProxy:new()
  eq('CCTextFieldDelegateProxy', tolua.type(proxy))
  local calls = {}
  proxy:hook(function(event, field, text, length)
    calls[#calls + 1] = table.concat({ event, tolua.type(field), tostring(text), tostring(length) }, ' ')
    return true
  end)
  local field = CCTextFieldTTF:textFieldWithPlaceHolder('', 'f', 12)
  field:setDelegate(proxy)
  ok(field:attachWithIME(), 'attached although the hook answers true')
  T.type('a')
  eq('a', field:getString())
  ok(field:detachWithIME(), 'detached')
  eq('onTextFieldAttachWithIME CCTextFieldTTF nil nil', calls[1])
  eq('onTextFieldInsertText CCTextFieldTTF a 1', calls[2])
  eq('onTextFieldDetachWithIME CCTextFieldTTF nil nil', calls[3])
  field:setDelegate(nil)
  for _, bad in ipairs({ pack(nil), pack(1), pack('f'), pack({}) }) do
    raises("error in function 'hook'", proxy.hook, proxy, unpack(bad, 1, bad.n))
  end
  proxy:delete()
  raises(selferror('hook'), proxy.hook, proxy, function() end)
  raises(selferror('delete'), proxy.delete, proxy)
  -- new_local and the class call give proxies Lua collects.
  local owned = CCTextFieldDelegateProxy()
  eq('CCTextFieldDelegateProxy', tolua.type(owned))
  owned:hook(function() end)
  eq('CCTextFieldDelegateProxy', tolua.type(CCTextFieldDelegateProxy:new_local()))
  -- A field whose proxy Lua collected goes on without delegate.
  local watched = CCTextFieldTTF:textFieldWithPlaceHolder('', 'f', 12)
  watched:setDelegate(owned)
  owned = nil
  T.gc()
  ok(watched:attachWithIME(), 'attached without delegate')
  T.type('z')
  eq('z', watched:getString())
  ok(watched:detachWithIME(), 'detached')
end)

case('a proxy made with new lives on when Lua collects its value, until the script deletes it', function()
  local known = ownedNow()
  local calls = 0
  local field = CCTextFieldTTF:textFieldWithPlaceHolder('', 'Arial', 12)
  field:retain()
  do
    local p = CCTextFieldDelegateProxy:new()
    p:hook(function() calls = calls + 1 end)
    field:setDelegate(p)
  end
  field:attachWithIME() field:detachWithIME()
  eq(2, calls)
  T.gc() T.gc()
  T.step(1)
  field:attachWithIME() field:detachWithIME()
  eq(4, calls, 'the proxy still hands the notifications on')
  -- The script finds it again and deletes it: the field goes on without a delegate.
  local fresh = ownedSince(known)
  eq(1, #fresh, 'still the script\'s own, the one thing it made')
  local address = fresh[1]
  T.push(address, 'CCTextFieldDelegateProxy'):delete()
  ok(field:attachWithIME(), 'attached without delegate')
  ok(field:detachWithIME(), 'detached')
  eq(4, calls)
  field:release()
end)

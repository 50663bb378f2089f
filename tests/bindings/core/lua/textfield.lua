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

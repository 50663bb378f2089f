-- Fixture of the label tests: a bitmap font written by hand, glyphs A and B of
-- 10 x 12 pixels cut from a white 32 x 16 page, line height 16, kerning A-B -2.
Font = {}

-- Writes base.fnt and base.png into dir; returns the description's path.
function Font.write(dir, base)
  local png, fnt = dir .. base .. '.png', dir .. base .. '.fnt'
  local image = CCImage()
  local bytes = string.rep(string.char(255, 255, 255, 255), 32 * 16)
  assert(image:initWithImageData(bytes, #bytes, CCImage.kFmtRawData, 32, 16, 8))
  assert(image:saveToFile(png, false))
  local f = assert(io.open(fnt, 'wb'))
  f:write('info face="Test" size=16 padding=0,0,0,0\n',
          'common lineHeight=16 base=13 scaleW=32 scaleH=16 pages=1\n',
          'page id=0 file="', base, '.png"\n',
          'chars count=2\n',
          'char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=11 page=0\n',
          'char id=66 x=10 y=0 width=10 height=12 xoffset=0 yoffset=2 xadvance=11 page=0\n',
          'char id=32 x=20 y=0 width=2 height=2 xoffset=0 yoffset=0 xadvance=5 page=0\n',
          'kerning first=65 second=66 amount=-2\n')
  f:close()
  return fnt
end

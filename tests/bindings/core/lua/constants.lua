-- The engine constants: each one registered has its value; those of the frame's
-- families are all there; class constants stay in their class table.

local here = debug.getinfo(1, 'S').source:match('^@(.*/)') or './'
local values = dofile(here .. 'lib/constants.lua')

case('every registered constant has its value', function()
  local checked = 0
  for name, want in pairs(values) do
    local class, member = name:match('^([%w_]+)%.([%w_]+)$')
    local got
    if class then got = _G[class] and rawget(_G[class], member) else got = rawget(_G, name) end
    if got ~= nil then
      eq(want, got, name)
      checked = checked + 1
    end
  end
  ok(checked >= 34, 'constants checked: ' .. checked)
end)

case('the frame families register theirs', function()
  local rows = {
    GL_ONE_MINUS_SRC_ALPHA = 771, GL_ZERO = 0, GL_ONE = 1, kCCTextAlignmentRight = 2,
    kCCVerticalTextAlignmentBottom = 2, kResolutionExactFit = 0, kResolutionUnKnown = 5,
    kLanguageEnglish = 0, kLanguageRussian = 7, kLanguageArabic = 12, kTargetLinux = 1, kTargetIpad = 5,
    kTargetBlackBerry = 6, kTargetWP8 = 11, kCCDirectorProjectionDefault = 1, kCCDirectorProjection3D = 1,
    kTypeMenuClicked = 2, kCCNodeTagInvalid = -1, CC_GL_ALL = 0, GL_DEPTH_BUFFER_BIT = 256, GL_TEXTURE31 = 34015,
    GL_INVALID_FRAMEBUFFER_OPERATION = 1286, kCCTexture2DPixelFormat_Default = 0,
    kTexture2DPixelFormat_Default = 0, kTexture2DPixelFormat_RGB5A1 = 7, kCCImageFormatPNG = 1,
  }
  for name, want in pairs(rows) do eq(want, rawget(_G, name), name) end
  for name, v in pairs(_G) do
    if type(name) == 'string' and name:find('^kLanguage') then ok(v ~= 6, name .. ' is not 6') end
    if type(name) == 'string' and name:find('PixelFormat_') then ok(v <= 9, name .. ' is a format') end
  end
end)

case('class constants are no globals', function()
  eq(nil, rawget(_G, 'kFmtPng'))
  eq(nil, rawget(_G, 'kScrollViewScroll'))
  if CCImage then eq(1, CCImage.kFmtPng) end
end)

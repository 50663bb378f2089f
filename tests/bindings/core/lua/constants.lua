-- The engine and GL constants: every one the module registers is there with its
-- value, and the module registers no other; class constants stay in their class table.

local here = debug.getinfo(1, 'S').source:match('^@(.*/)') or './'
local values = dofile(here .. 'lib/constants.lua')
for name, value in pairs(dofile(here .. 'lib/glconstants.lua')) do values[name] = value end
-- The extension module's own, opened into the same state.
local extension = {
  kCCScrollViewExDirectionNone = -1, kCCScrollViewExDirectionHorizontal = 0,
  kCCScrollViewExDirectionVertical = 1, kCCScrollViewExDirectionBoth = 2,
}

-- Every number the module put in the global table or in a class table, by the name the
-- values table uses ("Class.name" in a class table).
local function registeredNumbers()
  local found = {}
  local registry = debug.getregistry()
  for name, v in pairs(_G) do
    if type(v) == 'number' then
      found[name] = v
    elseif type(v) == 'table' and type(name) == 'string' and rawequal(registry[name], v) then
      for member, m in pairs(v) do
        if type(m) == 'number' then found[name .. '.' .. member] = m end
      end
    end
  end
  return found
end

case('every constant is registered with its value, and no other', function()
  local found = registeredNumbers()
  local want = 0
  for name, value in pairs(values) do
    want = want + 1
    eq(value, found[name], name)
  end
  for name, value in pairs(found) do
    if extension[name] then eq(extension[name], value, name)
    else ok(values[name] ~= nil, name .. ' is no constant of the module') end
  end
  eq(489, want, 'constants: 299 GL names and 190 engine ones')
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

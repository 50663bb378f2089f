-- Test harness of the script API's Lua tests: cases, checks and packing helpers.
-- The C++ driver runs every case registered with `case` in order, each protected.
cases = {}

function case(name, fn)
  cases[#cases + 1] = { name = name, fn = fn }
end

local function show(v)
  if type(v) == 'string' then return string.format('%q', v) end
  return tostring(v)
end

function eq(want, got, what)
  if want ~= got then
    error((what or 'value') .. ': want ' .. show(want) .. ', got ' .. show(got), 2)
  end
end

function ok(cond, what)
  if not cond then error((what or 'condition') .. ' is false', 2) end
end

-- Every result of a call, with their count in n.
function pack(...)
  return { n = select('#', ...), ... }
end

-- The call must fail with a message holding the text (plain).
function raises(text, fn, ...)
  local okCall, err = pcall(fn, ...)
  if okCall then error('no error, wanted ' .. show(text), 2) end
  if not string.find(tostring(err), text, 1, true) then
    error('error ' .. show(tostring(err)) .. ' lacks ' .. show(text), 2)
  end
  return err
end

-- The log messages written since the mark.
function logsince(mark)
  local all = T.log()
  local out = {}
  for i = mark + 1, #all do out[#out + 1] = all[i] end
  return out
end

function logged(mark, text)
  for _, line in ipairs(logsince(mark)) do
    if string.find(line, text, 1, true) then return true end
  end
  return false
end

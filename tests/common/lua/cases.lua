-- What the harnesses of every Lua suite folder share: case registration and the
-- basic checks. The C++ driver runs it before the folder's own harness.lua, then
-- runs every case registered with `case` in order, each protected.
cases = {}

function case(name, fn)
  cases[#cases + 1] = { name = name, fn = fn }
end

-- A value as the checks print it: strings quoted.
function show(v)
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

-- Test harness of the engine binding suites: cases, checks and the exact texts of the
-- binding errors. The C++ host runs every case registered with `case`, each protected.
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

-- The error message of a call that must fail.
function failure(fn, ...)
  local okCall, err = pcall(fn, ...)
  if okCall then error('no error', 3) end
  return tostring(err)
end

-- The call must fail with a message holding the text (plain).
function raises(text, fn, ...)
  local err = failure(fn, ...)
  if not string.find(err, text, 1, true) then
    error('error ' .. show(err) .. ' lacks ' .. show(text), 2)
  end
  return err
end

-- The whole text of a failed argument check of the named function.
function ferror(name, arg, got, want)
  return "error in function '" .. name .. "'.\n     argument #" .. arg .. " is '" .. got ..
         "'; '" .. want .. "' expected.\n"
end

-- The whole text of a failed field assignment or array index.
function verror(what, got, want)
  return what .. "\n     value is '" .. got .. "'; '" .. want .. "' expected.\n"
end

function selferror(name)
  return "invalid 'self' in function '" .. name .. "'"
end

function fielderror(name)
  return "invalid 'self' in accessing variable '" .. name .. "'"
end

-- The call must fail with exactly the text.
function raisesexactly(text, fn, ...)
  eq(text, failure(fn, ...), 'error text')
end

-- Runs each row {what, fn, args...} of a table through check(row, ok, results...).
function each(rows, check)
  for _, row in ipairs(rows) do check(row) end
end

-- An object the engine destroys at the next frame: a plain autoreleased object.
function doomed()
  return T.object()
end

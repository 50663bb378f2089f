-- Test harness of the engine binding suites: the exact texts of the binding errors
-- and the checks on them. Runs after the shared common/cases.lua (case, show, eq,
-- ok, pack).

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

-- The addresses in the record of what the script made and still owns, as a set.
function ownedNow()
  local set = {}
  for address in pairs(debug.getregistry().rz_tolua_owned or {}) do set[address] = true end
  return set
end

-- The addresses the script came to own since the set before (from ownedNow), as a list.
function ownedSince(before)
  local list = {}
  for address in pairs(ownedNow()) do
    if not before[address] then list[#list + 1] = address end
  end
  return list
end

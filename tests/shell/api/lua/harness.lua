-- Test harness of the script API's Lua tests: error and log checks. Runs after the
-- shared common/cases.lua (case, show, eq, ok, pack).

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

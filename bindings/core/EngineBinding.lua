-- Hooks of the engine module's generator run: Lua functions arrive as handler ids,
-- engine objects are pushed by id and collected by releasing Lua's reference, a struct
-- an object returns by reference is cleared when that object dies.
-- Each rewrite works on one line of the generated code as the generator writes it.

_is_functions['LUA_FUNCTION'] = 'toluafix_check_function'
_to_functions['LUA_FUNCTION'] = 'toluafix_store_function'

local rewrites = {
  -- a handler id is a number, not a bound value to dereference
  { '%*%(%(LUA_FUNCTION%*%)%s*toluafix_store_function%(', '(toluafix_store_function(' },
  -- pointers are pushed through one typed function: by id when an engine object
  { 'tolua_pushusertype%(tolua_S,%(void%*%)', 'rz_tolua_push_object(tolua_S,' },
  -- a struct returned by reference lives as long as the object holding it
  { 'rz_tolua_push_object%(tolua_S,&tolua_ret,', 'rz_tolua_push_member(tolua_S,self,&tolua_ret,' },
  -- collectors (indented by a tab) release engine objects and free the others
  { '^\tMtolua_delete%(self%);', '\trz_tolua_collect_object(self);' },
}

-- Names that are no bound type: never registered.
local unregistered = {
  [' tolua_usertype(tolua_S,"LUA_FUNCTION");'] = true,
}

local generatorOutput = output
function output(...)
  local parts = {}
  for i = 1, arg.n do parts[i] = tostring(arg[i]) end
  local line = table.concat(parts)
  if unregistered[line] then return end
  local changed = false
  for _, r in ipairs(rewrites) do
    local n
    line, n = string.gsub(line, r[1], r[2])
    if n > 0 then changed = true end
  end
  if changed then return generatorOutput(line) end
  return generatorOutput(unpack(arg))
end

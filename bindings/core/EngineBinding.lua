-- Hooks of the engine module's generator run: Lua functions arrive as handler ids,
-- engine objects are pushed by id, a new one (or a copy) as the script's own
-- reference, and collected by releasing the references the script holds, which are the
-- only ones its release gives back; a struct an object returns by reference is cleared
-- when that object dies, and a field of a value keeps that value alive.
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
  -- so does a struct field a getter hands out: it keeps the value it lies in alive
  { 'rz_tolua_push_object%(tolua_S,&self%->', 'rz_tolua_push_member(tolua_S,self,&self->' },
  -- collectors (indented by a tab) release engine objects and free the others
  { '^\tMtolua_delete%(self%);', '\trz_tolua_collect_object(tolua_S,self);' },
  -- a script gives back only the references it holds itself, and holds its retains
  -- (the generator writes a call's name and its opening parenthesis as one piece)
  { '^self%->release%($', 'rz_tolua_release(tolua_S,self' },
  { '^self%->retain%($', 'rz_tolua_retain(tolua_S,self' },
  { '^self%->autorelease%($', 'rz_tolua_autorelease(tolua_S,self' },
}

-- Calls whose result carries a new reference for the caller: a constructor, a copy, an
-- image made for the caller, a texture made without a key. The push of that result
-- hands the reference to the script.
local madeCalls = {
  { 'Mtolua_new(', 'rz_tolua_push_made(tolua_S,' },
  { 'self->copy(', 'rz_tolua_push_made(tolua_S,' },
  { 'self->newCCImage(', 'rz_tolua_push_made(tolua_S,' },
  { 'self->addUIImage(', 'rz_tolua_push_made_if(tolua_S,key==NULL,' },
}
local madePush = nil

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
  if madePush and string.find(line, 'rz_tolua_push_object(tolua_S,tolua_ret,', 1, true) then
    line = string.gsub(line, 'rz_tolua_push_object%(tolua_S,', madePush)
    changed = true
    madePush = nil
  end
  for _, c in ipairs(madeCalls) do
    if string.find(line, c[1], 1, true) then madePush = c[2] end
  end
  -- a push of anything else, or the next function, ends the wait
  if string.find(line, 'push', 1, true) or string.find(line, 'static int ', 1, true) then madePush = nil end
  if changed then return generatorOutput(line) end
  return generatorOutput(unpack(arg))
end

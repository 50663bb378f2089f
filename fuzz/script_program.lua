-- The interpreter of the script_calls and script_life fuzz targets: turns the input
-- bytes (F.input) into a program of calls against both binding modules and runs it,
-- a frame drawn after every step. What the bindings offer is read from their package
-- files (classes with their bases, methods with their parameter types, fields, global
-- functions, constants), so arguments are mostly of the type a parameter wants.
-- Every call is noted (F.note) as a line of Lua over the pool `v`, so the last lines
-- of a report read as the script that crashed.
local F = F
local input, mode = F.input, F.mode
local kPool = 40         -- live value slots
local kSteps = 400       -- steps of one program at most
local kHandlerDepth = 2  -- handlers calling handlers

---------------------------------------------------------------------------------------
-- The input as a stream of choices; zeros once it is spent.
local at = 0
local function byte()
  at = at + 1
  return at <= #input and input:byte(at) or 0
end
local function pick(n)  -- 1..n
  if n <= 1 then return 1 end
  if n <= 256 then return byte() % n + 1 end
  return (byte() * 256 + byte()) % n + 1
end
local function chance(k)  -- true one time in k
  return byte() % k == 0
end
local function choose(list) return list[pick(#list)] end

---------------------------------------------------------------------------------------
-- What the bindings register, from their package files.
local classes, globals, constants = {}, {}, {}

local function readLines(path)
  local file = io.open(path)
  if not file then return {} end
  local lines = {}
  for line in file:lines() do lines[#lines + 1] = line end
  file:close()
  return lines
end

local kTypeWords = { int = true, float = true, double = true, char = true, long = true, short = true,
                     bool = true, unsigned = true, signed = true, const = true }

local function splitParams(text)
  local params, depth, cur = {}, 0, ''
  for c in text:gmatch('.') do
    if c == '(' or c == '<' then depth = depth + 1 end
    if c == ')' or c == '>' then depth = depth - 1 end
    if c == ',' and depth == 0 then
      params[#params + 1] = cur
      cur = ''
    else
      cur = cur .. c
    end
  end
  if cur:find('%S') then params[#params + 1] = cur end
  local types = {}
  for _, p in ipairs(params) do
    p = p:gsub('=.*$', ''):gsub('^%s+', ''):gsub('%s+$', '')
    local head, last = p:match('^(.-)%s*([%w_]+)$')
    if head and head:find('%w') and not kTypeWords[last] then p = head end
    p = p:gsub('const%s+', ''):gsub('[&%s]', '')
    if p ~= 'lua_State*' and p ~= 'void' and p ~= '' then types[#types + 1] = p end
  end
  return types
end

local function readPackage(path)
  local class, enum
  for _, raw in ipairs(readLines(path)) do
    local line = raw:gsub('//.*$', '')
    if enum then
      for name in line:gmatch('([%a_][%w_]*)%s*[=,}]') do constants[#constants + 1] = name end
      for name in line:gmatch('([%a_][%w_]*)%s*$') do constants[#constants + 1] = name end
      if line:find('}') then enum = false end
    elseif line:match('^%s*enum') then
      enum = not line:find('}')
    elseif line:match('^%s*#define%s+([%w_]+)') then
      constants[#constants + 1] = line:match('^%s*#define%s+([%w_]+)')
    elseif line:match('^%s*class%s') or line:match('^%s*struct%s') then
      local name = line:match('^%s*%a+%s+([%w_]+)')
      class = classes[name] or { name = name, bases = {}, methods = {}, fields = {} }
      classes[name] = class
      for base in line:gmatch('public%s+([%w_]+)') do class.bases[#class.bases + 1] = base end
    elseif line:match('^%s*};') then
      class = nil
    elseif line:find('%(') and line:find(';') and not line:match('^%s*[%$#]') and not line:find('typedef') then
      local pre, params = line:match('^%s*(.-)%((.*)%)[%w%s]*;')
      if pre then
        local static = pre:find('static') ~= nil
        local name = pre:match('@%s*([%w_]+)%s*$') or pre:match('([%w_~]+)%s*$')
        local ret = pre:gsub('@.*$', ''):gsub('[%w_~]+%s*$', ''):gsub('static', ''):gsub('virtual', '')
                       :gsub('tolua_outside', ''):gsub('const%s+', ''):gsub('[&%s]', '')
        local entry = { params = splitParams(params), ret = ret, static = static }
        if class then
          if name == class.name then
            class.ctor = true
          elseif name and not name:find('~') then
            class.methods[name] = class.methods[name] or {}
            table.insert(class.methods[name], entry)
          end
        elseif name then
          globals[name] = globals[name] or {}
          table.insert(globals[name], entry)
        end
      end
    elseif class then
      local ftype, fname = line:match('^%s*([%w_:%*%s]-)%s*([%w_]+)%s*;')
      if ftype and ftype:find('%w') then class.fields[fname] = ftype:gsub('const%s+', ''):gsub('%s', '') end
    end
  end
end

-- Lua source that makes the value again (tables of strings, numbers and booleans).
local function serialize(x, out)
  if type(x) ~= 'table' then
    out[#out + 1] = type(x) == 'string' and string.format('%q', x) or tostring(x)
    return
  end
  out[#out + 1] = '{'
  local keys = {}
  for k in pairs(x) do keys[#keys + 1] = k end
  table.sort(keys, function(a, b) return tostring(a) < tostring(b) end)
  for _, k in ipairs(keys) do
    out[#out + 1] = '['
    serialize(k, out)
    out[#out + 1] = ']='
    serialize(x[k], out)
    out[#out + 1] = ','
  end
  out[#out + 1] = '}'
end

if F.signatures then
  local read = assert(loadstring(F.signatures))()
  classes, globals, constants = read.classes, read.globals, read.constants
else
  for _, module in ipairs({ 'core/EngineBinding.pkg', 'extends/EngineExtends.pkg' }) do
    local dir = F.source .. 'bindings/' .. module:match('^(.-/)')
    for _, line in ipairs(readLines(F.source .. 'bindings/' .. module)) do
      local file = line:match('^%$pfile%s+"(.-)"')
      if file then readPackage(dir .. file) end
    end
  end
  local out = { 'return ' }
  serialize({ classes = classes, globals = globals, constants = constants }, out)
  F.keep(table.concat(out))
end

-- Only what the modules registered: classes with their tables, numbers for constants.
local classNames, creatable = {}, {}
for name, class in pairs(classes) do
  if type(rawget(_G, name)) == 'table' then classNames[#classNames + 1] = name end
end
table.sort(classNames)
local numbers = { 0, 1, 2, 3, -1, 5, 10, 0.5, 1.5, 100, 255, 1000, -100, 0.01, 2147483647, -2147483648, 4294967296,
                  1e9, 0 / 0, math.huge }
local named = {}
for _, name in ipairs(constants) do
  if type(rawget(_G, name)) == 'number' and not named[name] then
    named[name] = true
    numbers[#numbers + 1] = rawget(_G, name)
  end
end
local globalNames = {}
for name in pairs(globals) do
  if type(rawget(_G, name)) == 'function' then globalNames[#globalNames + 1] = name end
end
table.sort(globalNames)

-- Whether a value of class name is a `want`.
local isaMemo = {}
local function isa(name, want)
  if name == want then return true end
  local key = name .. '>' .. want
  if isaMemo[key] == nil then
    local found = false
    for _, base in ipairs(classes[name] and classes[name].bases or {}) do
      if isa(base, want) then found = true break end
    end
    isaMemo[key] = found
  end
  return isaMemo[key]
end

-- The methods of a class with its bases', by name (a base's own never hides the class's).
local methodMemo = {}
local function methodsOf(name)
  if methodMemo[name] then return methodMemo[name] end
  local list, seen = {}, {}
  local function walk(n)
    local class = classes[n]
    if not class then return end
    local names = {}
    for m in pairs(class.methods) do names[#names + 1] = m end
    table.sort(names)
    for _, m in ipairs(names) do
      if not seen[m] then
        seen[m] = true
        list[#list + 1] = { name = m, sigs = class.methods[m] }
      end
    end
    for _, base in ipairs(class.bases) do walk(base) end
  end
  walk(name)
  methodMemo[name] = list
  return list
end

local function fieldsOf(name)
  local list = {}
  local function walk(n)
    local class = classes[n]
    if not class then return end
    local names = {}
    for f in pairs(class.fields) do names[#names + 1] = f end
    table.sort(names)
    for _, f in ipairs(names) do list[#list + 1] = { name = f, type = class.fields[f] } end
    for _, base in ipairs(class.bases) do walk(base) end
  end
  walk(name)
  return list
end

---------------------------------------------------------------------------------------
-- Calls a program may not make: they end the director, the view or the process, or
-- change where files are read from for the next programs.
local kSkipped = {
  endToLua = true, ['end'] = true, purgeDirector = true, setOpenGLView = true, kmGLFreeAll = true,
  popScene = true, popToRootScene = true, stopAnimation = true, purgeFileUtils = true, purgeSharedOpenGLView = true,
  mainLoop = true, setTouchDelegate = true, setDelegate = true, purgeSharedConfiguration = true,
}
local kFileUtils = { setSearchPaths = true, addSearchPath = true, setSearchResolutionsOrder = true,
                     addSearchResolutionsOrder = true, setFilenameLookupDictionary = true,
                     loadFilenameLookupDictionaryFromFile = true, setPopupNotify = true, setResourceDirectory = true }
-- Object life: the second mode's calls, which the first leaves to it.
local kLife = { retain = true, release = true, autorelease = true, new = true }

-- RZ_FUZZ_SKIP: more names left out, comma separated (a known finding's call, so that a
-- long run gets past it).
for name in (os.getenv('RZ_FUZZ_SKIP') or ''):gmatch('[^,%s]+') do kSkipped[name] = true end

local function allowed(name)
  if kSkipped[name] or kFileUtils[name] then return false end
  if name:find('^__') or name == '.collector' then return false end
  if mode ~= 'life' and kLife[name] then return false end
  return true
end

---------------------------------------------------------------------------------------
-- The pool and the program's notes.
local v = {}
local texts = {}     -- how each slot's value was last written
local owed = {}      -- references the script holds by its own new and retain, by object
local handlerDepth, steps = 0, 0

local function className(value)
  if type(value) ~= 'userdata' then return nil end
  local ok, t = pcall(tolua.type, value)
  if not ok or type(t) ~= 'string' then return nil end
  return (t:gsub('^const ', ''))
end

local function literal(x)
  local t = type(x)
  if t == 'string' then
    if #x > 40 then return string.format('string.rep(%q, %d)', x:sub(1, 1), #x) end
    return string.format('%q', x):gsub('\n', 'n')
  elseif t == 'number' then
    if x ~= x then return '0/0' end
    if x == math.huge then return 'math.huge' end
    return string.format('%.17g', x)
  end
  return tostring(x)
end

-- An argument: a value and the Lua text that stands for it.
local function arg(value, text) return { value = value, text = text or literal(value) } end

local kStrings = { 'image/gallery.png', 'image/gallery.plist', 'font/gallery-font.fnt', 'font/gallery-font.png',
                   'map/gallery-ortho.tmx', 'map/gallery-iso.tmx', 'image/gallery-particle.plist',
                   'ccb/gallery-scene.ccbi', 'ccb/gallery-badge.ccbi', 'ball.png', 'star.png', 'box.png', 'leaf.png',
                   'sound/gallery-tap.wav', 'image/gallery-knob-thumb.png', 'font/gallery-digits.plist',
                   'extensions/CCControlColourPickerSpriteSheet.plist', '', 'hello', 'A\nB', 'missing.png', 'Arial',
                   'main', 'onTap', 'name', 'ShaderPositionTextureColor', 'a\0b' }
local kLong = string.rep('A', 17000)

local function stringArg()
  if chance(64) then return arg(kLong) end
  return arg(choose(kStrings))
end

local function numberArg()
  local b = byte()
  if b < 160 then return arg(b % 12) end
  if b < 200 then return arg(((b % 16) - 4) * 0.25 + 0.5) end
  if b < 240 then return arg(choose(numbers)) end
  return arg(b * 3.5 - 400)
end

local slotOf  -- forward
local function poolArg(want)
  local found = {}
  for i = 1, kPool do
    local name = className(v[i])
    if name and (not want or isa(name, want)) then found[#found + 1] = i end
  end
  if #found == 0 then return nil end
  local i = choose(found)
  return arg(v[i], 'v[' .. i .. ']')
end

local handler  -- forward

local function anyArg()
  local i = pick(kPool + 4)
  if i <= kPool then return arg(v[i], 'v[' .. i .. ']') end
  if i == kPool + 1 then return arg(nil) end
  if i == kPool + 2 then return numberArg() end
  if i == kPool + 3 then return stringArg() end
  return arg({}, '{}')
end

local kNumberTypes = { int = true, float = true, double = true, unsignedint = true, unsignedchar = true,
                       unsignedshort = true, short = true, long = true, unsignedlong = true, size_t = true,
                       GLubyte = true, GLbyte = true, GLboolean = true, GLshort = true, GLushort = true, GLint = true,
                       GLsizei = true, GLuint = true, GLenum = true, GLbitfield = true, GLfloat = true,
                       GLclampf = true, char = true, signedchar = true, ccTime = true }

-- A value of the parameter type t (sometimes of any type instead).
local makeOfType  -- forward
local function argOfType(t)
  if chance(10) then return anyArg() end
  t = t:gsub('%*$', '')
  if kNumberTypes[t] or t:find('^unsigned') then return numberArg() end
  if t == 'bool' then return arg(chance(2)) end
  if t == 'char' or t == 'char*' or t == 'string' or t == 'std::string' then return stringArg() end
  if t == 'LUA_FUNCTION' then return handler() end
  if t == 'LUA_TABLE' then
    local a, b = poolArg(), poolArg()
    if a and b then return arg({ a.value, b.value }, '{' .. a.text .. ', ' .. b.text .. '}') end
    return arg({}, '{}')
  end
  if classes[t] then
    local a = (not chance(4)) and poolArg(t)
    if a then return a end
    return makeOfType(t) or poolArg() or arg(nil)
  end
  return anyArg()
end

local function argText(args, from)
  local parts = {}
  for i = from or 1, #args do parts[#parts + 1] = args[i].text end
  return table.concat(parts, ', ')
end

-- Where a result goes: a slot the input names (its old value is dropped).
local function store(value, text)
  local i = pick(kPool)
  v[i] = value
  texts[i] = text
  return i
end

local function note(line) F.note(line) end

-- Calls f with the arguments, protected; text is the call in Lua, noted before it is
-- made. Its result goes to a slot the input names (the old value there is dropped).
local function call(f, args, text, keep)
  local values = {}
  for i, a in ipairs(args) do values[i] = a.value end
  local i = keep ~= false and pick(kPool)
  note(i and ('v[' .. i .. '] = ' .. text) or text)
  local ok, r1, r2 = pcall(f, unpack(values, 1, #args))
  if not ok then
    note('--   error: ' .. tostring(r1):gsub('\n.*', ''))
  elseif i then
    v[i] = r1
    if r2 ~= nil and type(r2) ~= 'boolean' and type(r2) ~= 'number' then
      note('v[' .. store(r2, text) .. '] = select(2, ' .. text .. ')')
    end
  end
  return ok, r1
end

---------------------------------------------------------------------------------------
-- Steps.
-- Whether node is a parent of other, at any depth.
local function isAbove(node, other)
  for _ = 1, 256 do
    local ok, parent = pcall(function() return other:getParent() end)
    if not ok or parent == nil then return false end
    if rawequal(parent, node) then return true end
    other = parent
  end
  return false
end

local function isScene(value)
  local name = className(value)
  return name ~= nil and isa(name, 'CCScene')
end

local function methodCall(self, selfText, name, sigs, static)
  local sig = choose(sigs)
  local args = { self }
  for _, t in ipairs(sig.params) do args[#args + 1] = argOfType(t) end
  if chance(16) and #args > 1 then args[#args] = nil end
  -- An object kept by itself (its own user object or stencil, a container holding
  -- itself) or by a node above it (a layer's user object its own scene, a clipping
  -- node initialised with its scene as its stencil) is a reference cycle the script
  -- made, a leak by its own doing: left out. So is a scene kept by anything but a
  -- scene: it may come to hold its keeper later (a transition the director runs takes
  -- the running scene, with the keeper in it, as the scene it leaves).
  if name == 'setUserObject' or name == 'setStencil' or name:find('^init') or
     name:find('Object') and (name:find('^add') or name:find('^set') or name:find('^insert')) then
    local selfIsScene = isScene(self.value)
    for i = 2, #args do
      local value = args[i].value
      if rawequal(value, self.value) or isAbove(value, self.value) or not selfIsScene and isScene(value) then
        return
      end
    end
  end
  local ok, f = pcall(function() return self.value[name] end)
  if not ok or type(f) ~= 'function' then return end
  local ok2, r = call(f, args, selfText .. ':' .. name .. '(' .. argText(args, 2) .. ')', sig.ret ~= 'void')
  if ok2 and mode == 'life' and (name == 'retain') then owed[self.value] = (owed[self.value] or 0) + 1 end
  if ok2 and mode == 'life' and (name == 'release' or name == 'autorelease') and owed[self.value] then
    owed[self.value] = owed[self.value] - 1
  end
  if ok2 and name == 'delete' then owed[self.value] = nil end
  if ok2 and name == 'new' and r ~= nil then owed[r] = (owed[r] or 0) + 1 end
  return ok2, r
end

-- A method of an object of the pool.
local function objectStep(prefix)
  local self = poolArg()
  if not self then return end
  if chance(16) then self = anyArg() end
  local name = className(self.value) or 'CCObject'
  local list = {}
  for _, m in ipairs(methodsOf(name)) do
    if allowed(m.name) and (not prefix or m.name:find(prefix)) then list[#list + 1] = m end
  end
  if #list == 0 then return end
  local m = choose(list)
  methodCall(self, self.text, m.name, m.sigs)
end

-- A static function of a class (creators, shared objects, class functions).
local function staticStep(name, want)
  local class = classes[name]
  local list = {}
  for _, m in ipairs(methodsOf(name)) do
    if allowed(m.name) and (not want or m.name:find(want)) then
      for _, s in ipairs(m.sigs) do
        if s.static then
          list[#list + 1] = { name = m.name, sigs = { s } }
          break
        end
      end
    end
  end
  for _, maker in ipairs({ 'new', 'new_local' }) do
    if class.ctor and rawget(_G[name], maker) and allowed(maker) and (not want or maker:find(want)) then
      list[#list + 1] = { name = maker, sigs = { { params = {}, ret = name } } }
    end
  end
  if #list == 0 then return end
  local m = choose(list)
  return methodCall(arg(_G[name], name), name, m.name, m.sigs, true)
end

local creatorsOf = {}
-- A new value of class t or one of its subclasses, made by a creator; nil when none.
function makeOfType(t)
  if handlerDepth > 0 and chance(2) then return nil end
  local list = creatorsOf[t]
  if not list then
    list = {}
    for _, name in ipairs(classNames) do
      if isa(name, t) then list[#list + 1] = name end
    end
    creatorsOf[t] = list
  end
  if #list == 0 then return nil end
  local name = choose(list)
  local ok, r = staticStep(name, '^create')
  if ok and r ~= nil then return poolArg(className(r)) end
end

local function globalStep()
  local name = choose(globalNames)
  if not allowed(name) then return end
  local sig = choose(globals[name])
  local args = {}
  for _, t in ipairs(sig.params) do args[#args + 1] = argOfType(t) end
  call(_G[name], args, name .. '(' .. argText(args) .. ')', sig.ret ~= 'void')
end

local function fieldStep()
  local self = poolArg()
  if not self then return end
  local fields = fieldsOf(className(self.value))
  if #fields == 0 then return end
  local f = choose(fields)
  if chance(2) then
    call(function(o) return o[f.name] end, { self }, self.text .. '.' .. f.name)
  else
    local a = argOfType(f.type)
    call(function(o, x) o[f.name] = x end, { self, a }, self.text .. '.' .. f.name .. ' = ' .. a.text, false)
  end
end

-- A field of a value a getter just made, the value itself let go at once:
-- `v[i] = node:boundingBox().origin`.
local function aliasStep()
  local self = poolArg()
  if not self then return end
  local list = {}
  for _, m in ipairs(methodsOf(className(self.value))) do
    for _, sig in ipairs(m.sigs) do
      if not sig.static and allowed(m.name) and classes[sig.ret] and #fieldsOf(sig.ret) > 0 then
        list[#list + 1] = { name = m.name, sig = sig }
        break
      end
    end
  end
  if #list == 0 then return end
  local m = choose(list)
  local f = choose(fieldsOf(m.sig.ret))
  local args = { self }
  for _, t in ipairs(m.sig.params) do args[#args + 1] = argOfType(t) end
  call(function(o, ...) return o[m.name](o, ...)[f.name] end, args,
       self.text .. ':' .. m.name .. '(' .. argText(args, 2) .. ').' .. f.name)
end

-- Handlers: Lua functions the engine calls back. Each keeps what it is handed and
-- makes a step or two of its own (taken from the input when it runs).
local step  -- forward
local handlers = 0
function handler()
  handlers = handlers + 1
  local id = handlers
  local result = ({ true, false, nil, 1 })[pick(4)]
  local fn = function(...)
    local n = select('#', ...)
    local args = { ... }
    note('-- handler ' .. id .. ' called with ' .. n .. ' values')
    for i = 1, math.min(n, 3) do
      if type(args[i]) == 'userdata' then
        note('v[' .. store(args[i], 'handler ' .. id .. ' argument ' .. i) .. '] = ... -- argument ' .. i)
      end
    end
    if handlerDepth < kHandlerDepth and steps < kSteps * 2 then
      handlerDepth = handlerDepth + 1
      for _ = 1, pick(3) - 1 do step(true) end
      handlerDepth = handlerDepth - 1
    end
    return result
  end
  return arg(fn, 'function(...) --[[handler ' .. id .. ']] return ' .. tostring(result) .. ' end')
end

local function director() return CCDirector:sharedDirector() end

local function dropStep()
  for _ = 1, pick(4) do
    local i = pick(kPool)
    v[i] = nil
    note('v[' .. i .. '] = nil')
  end
  if chance(2) then
    collectgarbage('collect')
    note('collectgarbage()')
  else
    collectgarbage('step', 64)
    note("collectgarbage('step', 64)")
  end
end

local kRemovals = { 'removeFromParent', 'removeFromParentAndCleanup', 'removeAllChildren',
                    'removeAllChildrenWithCleanup', 'removeChild', 'removeChildByTag', 'cleanup' }
local function removeStep()
  local node = poolArg('CCNode')
  if not node then return end
  local name = choose(kRemovals)
  local sigs = nil
  for _, m in ipairs(methodsOf(className(node.value))) do
    if m.name == name then sigs = m.sigs end
  end
  if sigs then methodCall(node, node.text, name, sigs) end
end

local function addStep()
  local parent, child = poolArg('CCNode'), poolArg('CCNode')
  if not (parent and child) then return end
  local args = { parent, child }
  if chance(2) then args[3] = numberArg() end
  local ok, f = pcall(function() return parent.value.addChild end)
  if ok and f then call(f, args, parent.text .. ':addChild(' .. argText(args, 2) .. ')', false) end
end

local kTransitions = { 'CCTransitionCrossFade', 'CCTransitionFade', 'CCTransitionSlideInR', 'CCTransitionPageTurn',
                       'CCTransitionProgressRadialCCW', 'CCTransitionFlipX', 'CCTransitionSplitCols',
                       'CCTransitionTurnOffTiles', 'CCTransitionMoveInL', 'CCTransitionZoomFlipX' }
local function sceneStep()
  local scene = poolArg('CCScene')
  if not scene or chance(4) then
    scene = arg(CCScene:create(), 'CCScene:create()')
    if chance(2) then
      local name = choose(kTransitions)
      local class = rawget(_G, name)
      local inner = poolArg('CCScene') or scene
      if class then
        local t = numberArg()
        local text = name .. ':create(' .. t.text .. ', ' .. inner.text .. ')'
        local ok, r = call(class.create, { arg(class, name), t, inner }, text)
        if ok and r then scene = arg(r, text) end
      end
    end
  end
  local how = chance(4) and 'pushScene' or 'replaceScene'
  local d = director()
  call(d[how], { arg(d, 'CCDirector:sharedDirector()'), scene }, 'CCDirector:sharedDirector():' .. how .. '(' ..
       scene.text .. ')', false)
end

local kPurges = {}
for _, name in ipairs(classNames) do
  for _, m in ipairs(methodsOf(name)) do
    if (m.name:find('^purge') or m.name:find('^removeUnused') or m.name:find('^removeAll')) and allowed(m.name) then
      for _, s in ipairs(m.sigs) do
        if s.static or m.name:find('^removeUnused') or m.name:find('Textures$') or m.name:find('Frames$') then
          kPurges[#kPurges + 1] = { class = name, name = m.name, static = s.static }
          break
        end
      end
    end
  end
end
local function purgeStep()
  if #kPurges == 0 then return end
  local p = choose(kPurges)
  if mode ~= 'life' and p.name:find('^purge') then return end
  local class = _G[p.class]
  if p.static then
    call(class[p.name], { arg(class, p.class) }, p.class .. ':' .. p.name .. '()', false)
  else
    -- an instance method of a shared object: the class's shared...() gives it
    for key, f in pairs(class) do
      if type(key) == 'string' and key:find('^shared') and type(f) == 'function' then
        local ok, shared = pcall(f, class)
        if ok and shared then
          call(shared[p.name], { arg(shared, p.class .. ':' .. key .. '()') },
               p.class .. ':' .. key .. '():' .. p.name .. '()', false)
        end
        return
      end
    end
  end
end

local finger
local function touchStep()
  local x, y = pick(F.size) - 1, pick(F.size) - 1
  if not finger then
    note('-- a finger down at ' .. x .. ', ' .. y)
    local ok, id = pcall(F.touch, 0, 0, x, y)
    if ok then finger = id end
  else
    local phase = pick(3)
    note('-- the finger ' .. ({ 'moves to ', 'up at ', 'cancelled at ' })[phase] .. x .. ', ' .. y)
    pcall(F.touch, phase, finger, x, y)
    if phase > 1 then finger = nil end
  end
end

-- Every class a class derives from, itself first.
local function ancestors(name)
  local list, seen = {}, {}
  local function walk(n)
    if seen[n] then return end
    seen[n] = true
    list[#list + 1] = n
    for _, base in ipairs(classes[n] and classes[n].bases or {}) do walk(base) end
  end
  walk(name)
  return list
end

-- tolua's own functions on pool values: a cast to a class the value is (or a name
-- nobody registered), then what a script does with the result.
local function castStep()
  local a = poolArg() or anyArg()
  local name = choose({ 'CCsprite', 'std::vector<CCPoint*>', 'const CCPoint', '' })
  if className(a.value) and not chance(32) then name = choose(ancestors(className(a.value))) end
  local ok, r = call(tolua.cast, { a, arg(name) }, 'tolua.cast(' .. a.text .. ', ' .. literal(name) .. ')')
  if ok and r ~= nil then
    note('getmetatable(tolua.cast(' .. a.text .. ', ' .. literal(name) .. ')), tostring(...)')
    pcall(getmetatable, r)
    pcall(tostring, r)
  end
end

local function frameStep()
  local n, dt = pick(20), ({ 0, 0, 1 / 60, 0.1, 0.5, 2 })[pick(6)]
  note('-- ' .. n .. ' frames of ' .. dt .. ' s')
  F.frame(n, dt)
end

local function keepRunning()
  local d = director()
  if d:getRunningScene() == nil then
    note('CCDirector:sharedDirector():runWithScene(CCScene:create())  -- no scene runs')
    local ok = pcall(d.runWithScene, d, CCScene:create())
    if not ok then pcall(d.replaceScene, d, CCScene:create()) end
  end
  if d:isPaused() and chance(8) then d:resume() end
end

local kCallsWeights = {
  { 40, function() objectStep() end },
  { 14, function() staticStep(choose(classNames)) end },
  { 6, globalStep },
  { 7, fieldStep },
  { 3, aliasStep },
  { 6, dropStep },
  { 6, removeStep },
  { 6, addStep },
  { 3, sceneStep },
  { 2, function() objectStep('^delete$') end },
  { 2, purgeStep },
  { 4, touchStep, platform = true },
  { 3, frameStep, platform = true },
  { 1, function() note('-- keypad ' .. tostring(pcall(F.key, pick(2)))) end, platform = true },
  { 1, castStep },
}
local kLifeWeights = {
  { 26, function() objectStep() end },
  { 8, function() staticStep(choose(classNames)) end },
  { 6, function() staticStep(choose(classNames), '^new') end },
  { 8, function() objectStep('^init') end },
  { 4, function() objectStep('^retain$') end },
  { 6, function() objectStep('^release$') end },
  { 3, function() objectStep('^autorelease$') end },
  { 4, function() objectStep('^delete$') end },
  { 6, purgeStep },
  { 4, fieldStep },
  { 2, aliasStep },
  { 6, dropStep },
  { 4, removeStep },
  { 5, addStep },
  { 3, sceneStep },
  { 3, touchStep, platform = true },
  { 3, frameStep, platform = true },
}
local weights = mode == 'life' and kLifeWeights or kCallsWeights
local total = 0
for _, w in ipairs(weights) do total = total + w[1] end

function step(inHandler)
  steps = steps + 1
  local r = pick(total)
  for _, w in ipairs(weights) do
    r = r - w[1]
    if r <= 0 then
      -- The platform's events (frames, touches, keys) come between the program's calls,
      -- never inside a call the engine makes into the script: a handler skips them.
      if not (inHandler and w.platform) then w[2]() end
      break
    end
  end
  if not inHandler then
    if chance(8) then
      note('collectgarbage()')
      collectgarbage('collect')
    end
    keepRunning()
    F.frame(1)
  end
end

---------------------------------------------------------------------------------------
-- The program: a running scene with a layer and a sprite to start from, the steps the
-- input makes, then everything dropped and collected across a few frames; what the
-- script still owes (its own new and retain) is given back as a careful script would.
local scene = CCScene:create()
director():runWithScene(scene)
v[1] = scene
v[2] = CCLayer:create()
scene:addChild(v[2])
v[3] = CCSprite:create('image/gallery.png')
v[2]:addChild(v[3])
note('v[1] = CCScene:create(); CCDirector:sharedDirector():runWithScene(v[1])')
note('v[2] = CCLayer:create(); v[1]:addChild(v[2])')
note("v[3] = CCSprite:create('image/gallery.png'); v[2]:addChild(v[3])")
F.frame(1)

while at < #input and steps < kSteps do step(false) end
-- From here on the handlers the ending calls make no steps: what one made with new
-- would come after the script gave back what it owes.
steps = kSteps * 2

if finger then pcall(F.touch, 3, finger, 0, 0) end
note('-- the end: everything dropped')
v = {}
for object, count in pairs(owed) do
  for _ = 1, count do
    local ok, release = pcall(function() return object.release end)
    if ok and release then
      pcall(release, object)
    else
      pcall(function() return object:delete() end)
    end
  end
end
owed = {}
collectgarbage('collect')
F.frame(3)
pcall(function() director():replaceScene(CCScene:create()) end)
F.frame(2)
collectgarbage('collect')

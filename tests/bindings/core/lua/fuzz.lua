-- Every bound function and field of the module called with random arguments from a
-- fixed seed: every Lua type, NaN and huge numbers, strings with zero bytes, class
-- tables, objects of every class and values of destroyed objects. Only Lua errors may
-- come out. Generic over whatever the module registers.

-- Calls that would end the run's director, view or process-wide services, or free what
-- the engine holds; they have tests of their own. '.collector' is the run time's hook.
local skip = {
  delete = true, ['.collector'] = true, endToLua = true, purgeDirector = true, purgeFileUtils = true,
  purgeSharedShaderCache = true, purgeSharedTextureCache = true, purgeSharedSpriteFrameCache = true,
  purgeSharedUserDefault = true, purgeNotificationCenter = true, kmGLFreeAll = true, setOpenGLView = true,
  setTouchDelegate = true, release = true, autorelease = true,
  -- references the script would own and never give back (the leak check would see them)
  new = true, retain = true, copy = true,
  -- writes a file wherever it is told (the working directory here)
  saveToFile = true,
}

-- Process-wide defaults the random calls change; given back after each case, so the
-- suites that run after this one in the same process see them as they were.
local defaults = {}
if CCMenuItemFont then
  defaults[#defaults + 1] = { CCMenuItemFont:fontName(), function(v) CCMenuItemFont:setFontName(v) end }
  defaults[#defaults + 1] = { CCMenuItemFont:fontSize(), function(v) CCMenuItemFont:setFontSize(v) end }
end
local function restoreDefaults()
  for _, d in ipairs(defaults) do d[2](d[1]) end
end

local function classes()
  local registry = debug.getregistry()
  local list = {}
  for name, class in pairs(_G) do
    if type(name) == 'string' and type(class) == 'table' and registry[name] == class then
      list[#list + 1] = name
    end
  end
  table.sort(list)
  return list
end

local retained = {}

-- One object of each class that makes one without arguments, kept alive until
-- releaseInstances.
local function instances(names)
  local made = {}
  for _, name in ipairs(names) do
    local class = _G[name]
    for _, maker in ipairs({ 'create', 'new_local', 'sharedDirector', 'sharedApplication', 'sharedOpenGLView',
                             'sharedFileUtils', 'sharedUserDefault', 'sharedNotificationCenter',
                             'sharedTextureCache', 'sharedSpriteFrameCache', 'sharedShaderCache' }) do
      local f = rawget(class, maker)
      if type(f) == 'function' then
        local okCall, v = pcall(f, class)
        if okCall and type(v) == 'userdata' then
          if tolua.type(v) ~= 'const ' .. name and v.retain then
            v:retain()
            retained[#retained + 1] = v
          end
          made[name] = v
          break
        end
      end
    end
  end
  return made
end

local function pool(names, objects)
  local values = { true, false, 0, -1, 1, 2, 1.5, -3.9, 2^31, -2^31 - 1, 2^32, 2^53, 1e308, -1e308, 0 / 0,
                   math.huge, -math.huge, '', 'abc', '12', 'a\0b', '\0', 'ab\0', {}, { ['.c_instance'] = 1 },
                   function() end, coroutine.create(function() end) }
  for _, name in ipairs(names) do values[#values + 1] = _G[name] end
  for _, name in ipairs(names) do
    -- containers stay out of the arguments: one stored in itself would be a
    -- reference cycle, a leak the script made rather than a fault
    local o = objects[name]
    if o and not (o.addObject or o.setObject) then values[#values + 1] = o end
  end
  local dead = T.object()
  local deadNode = CCNode and CCNode:create()
  T.step()
  values[#values + 1] = dead
  if deadNode then values[#values + 1] = deadNode end
  values[#values + 1] = { ['.c_instance'] = dead }
  return values
end

local function releaseInstances()
  for _, v in ipairs(retained) do pcall(v.release, v) end
  retained = {}
end

-- Each function draws from its own sequence, seeded from its name: a family added
-- later changes no other function's arguments.
local function seedFor(base, name)
  local h = base
  for i = 1, #name do h = (h * 31 + name:byte(i)) % 2147483647 end
  math.randomseed(h)
end

local calls = 0
-- n random calls of f: self from the class's own object, the class table, nil or the
-- pool; up to five arguments from the pool, nil among them.
local function hammer(f, selfs, values, n)
  for _ = 1, n do
    local args = { n = math.random(0, 5) }
    for i = 1, args.n do
      local k = math.random(0, #values)
      args[i] = k > 0 and values[k] or nil
    end
    local self = selfs[math.random(1, #selfs)]
    local res = pack(pcall(f, self, unpack(args, 1, args.n)))
    calls = calls + 1
    if not res[1] then ok(type(res[2]) == 'string', 'an error is text, got ' .. type(res[2])) end
  end
end

case('every function with random arguments', function()
  math.randomseed(24)
  local names = classes()
  local objects = instances(names)
  local values = pool(names, objects)
  for _, name in ipairs(names) do
    local class = _G[name]
    local keys = {}
    for key, f in pairs(class) do
      if type(key) == 'string' and type(f) == 'function' and not skip[key] and not key:find('^__') then
        keys[#keys + 1] = key
      end
    end
    table.sort(keys)
    seedFor(24, name)
    local selfs = { class, objects[name] or class, values[math.random(1, #values)] }
    for _, key in ipairs(keys) do
      seedFor(24, name .. '.' .. key)
      hammer(class[key], selfs, values, 100)
    end
  end
  for name, f in pairs(_G) do
    if type(f) == 'function' and debug.getinfo(f, 'S').what == 'C' and not skip[name] and
       (name:find('^cc') or name:find('^CC') or name:find('^km') or name:find('^__CC') or
        name == 'clampf' or name == 'vertex2' or name == 'vertex3' or name == 'tex2') then
      seedFor(24, name)
      hammer(function(_, ...) return f(...) end, { false }, values, 150)
    end
  end
  ok(calls > 50000, 'calls made: ' .. calls)
  releaseInstances()
  restoreDefaults()
  T.gc()
  T.step(2)
end)

case('every field with random values', function()
  math.randomseed(25)
  local names = classes()
  local objects = instances(names)
  local values = pool(names, objects)
  for name, obj in pairs(objects) do
    local mt = getmetatable(obj)
    while mt do
      for _, kind in ipairs({ '.set', '.get' }) do
        for field, fn in pairs(rawget(mt, kind) or {}) do
          seedFor(25, name .. kind .. field)
          for _ = 1, 30 do
            local v = values[math.random(1, #values)]
            pcall(function() obj[field] = v end)
            pcall(function() return obj[field] end)
            pcall(fn, v, v)
            pcall(fn, nil)
          end
        end
      end
      mt = getmetatable(mt)
    end
  end
  releaseInstances()
  restoreDefaults()
  T.gc()
  T.step(2)
end)

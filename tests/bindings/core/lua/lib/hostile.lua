-- Hostile calls on bound functions: every function of the named classes called many
-- times with values of every kind from a fixed seed (NaN, huge and negative numbers,
-- strings with zero bytes, tables, functions, class tables, live objects and values
-- of destroyed ones). Only Lua errors may come out; the sanitizers watch for anything
-- else. The run time's own metamethods (__gc, __index, ...) are no bound functions.

-- A minimal standard generator: its products stay exact in a Lua number.
local function generator(seed)
  return function(n)
    seed = (seed * 16807) % 2147483647
    return math.floor(seed / 2147483647 * n) + 1
  end
end

-- Plain values of every kind, then what each maker gives (a maker that fails or
-- gives nil adds nothing).
local function values(extra, makers)
  local pool = { 0, 1, 2, 3, -1, 2.5, -7.9, 0 / 0, 1 / 0, -1 / 0, 2 ^ 31, 2 ^ 32 + 3, -2 ^ 63, 1e300, 29, 255,
                 256, 65536, '', 'x', '12', 'a\0b', string.rep('z', 300), true, false, {}, { 1, 2 }, print,
                 function() end, coroutine.create(function() end), CCNode, CCObject }
  for _, v in ipairs(extra or {}) do pool[#pool + 1] = v end
  for _, make in ipairs(makers) do
    local okMake, v = pcall(make)
    if okMake and v ~= nil then pool[#pool + 1] = v end
  end
  return pool
end

-- Whether v is an object of the class or of one derived from it (a class table is the
-- metatable of its objects, and its base's table is its own metatable).
local function isa(v, class)
  if type(v) ~= 'userdata' then return false end
  local mt = getmetatable(v)
  while mt do
    if mt == class then return true end
    mt = getmetatable(mt)
  end
  return false
end

local function boundNames(class, skipped)
  local names = {}
  for key, fn in pairs(class) do
    if type(fn) == 'function' and type(key) == 'string' and key:sub(1, 1) ~= '.' and key:sub(1, 2) ~= '__' and
       not skipped[key] then
      names[#names + 1] = key
    end
  end
  table.sort(names)
  return names
end

-- Runs the rounds: { classes = names, makers = functions, values = extra plain values,
-- skipped = set of function names, rounds = n, afterRound = function(pool), hold =
-- true to keep every other object of the pool alive through its round }.
-- Returns the number of calls and of those that raised a Lua error.
function hostileCalls(plan)
  local random = generator(plan.seed or 12345)
  local calls, failures = 0, 0
  for _ = 1, plan.rounds or 6 do
    local pool = values(plan.values, plan.makers)
    local held = {}
    if plan.hold then
      for i, v in ipairs(pool) do
        if i % 2 == 0 and pcall(CCObject.retain, v) then held[#held + 1] = v end
      end
    end
    T.step(1) -- the unowned objects of the previous round are destroyed: their values stay
    for _, name in ipairs(plan.classes) do
      local class = _G[name]
      local selves = {}
      for _, v in ipairs(pool) do
        if isa(v, class) then selves[#selves + 1] = v end
      end
      for _, key in ipairs(boundNames(class, plan.skipped or {})) do
        for _ = 1, 8 do
          local args = {}
          local first = random(4)
          if first == 1 then
            args[1] = class
          elseif first == 2 then
            args[1] = pool[random(#pool)]
          else
            args[1] = selves[random(#selves)] or class
          end
          for i = 2, 5 do args[i] = pool[random(#pool)] end
          -- The same values at every count, so that the count a function takes comes up.
          for n = 0, 4 do
            local okCall = pcall(class[key], unpack(args, 1, n + 1))
            calls = calls + 1
            if not okCall then failures = failures + 1 end
          end
        end
      end
    end
    if plan.afterRound then plan.afterRound(pool) end
    for _, v in ipairs(held) do CCObject.release(v) end
    T.step(1)
  end
  return calls, failures
end

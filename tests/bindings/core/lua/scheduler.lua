-- Timer and scheduler bindings: entry ids (not handler ids), cancellation, time
-- scale, script timers driven by hand.
dofile(debug.getinfo(1, 'S').source:match('^@(.*/)') .. 'lib/classes.lua')

local function scheduler() return CCDirector:sharedDirector():getScheduler() end

case('a scheduled function runs with the elapsed time until its entry is cancelled', function()
  runScene(CCScene:create())
  local s = scheduler()
  local calls = {}
  local id = s:scheduleScriptFunc(function(dt) calls[#calls + 1] = dt end, 0, false)
  ok(id > 0, 'a positive entry id')
  waitFor(function() return #calls >= 2 end)
  ok(calls[1] >= 0, 'an elapsed time')
  s:unscheduleScriptEntry(id)
  T.step(1)
  local n = #calls
  T.step(3)
  eq(n, #calls)
end)

case('the paused flag is required; nil is not paused; nil functions are refused', function()
  local s = scheduler()
  local before = handlerCount()
  local err = raises("error in function 'scheduleScriptFunc'", s.scheduleScriptFunc, s, print, 1)
  ok(err:find("argument #4 is '[no object]'; 'boolean' expected", 1, true), err)
  err = raises("error in function 'scheduleScriptFunc'", s.scheduleScriptFunc, s, nil, 1, false)
  ok(err:find("argument #2 is 'nil'; 'value' expected", 1, true), err)
  eq(before, handlerCount())
  local ran = 0
  local id = s:scheduleScriptFunc(function() ran = ran + 1 end, 0, nil)
  waitFor(function() return ran > 0 end)
  s:unscheduleScriptEntry(id)
end)

case('two entries for one function have two ids; cancelling one leaves the other', function()
  local s = scheduler()
  local a, b = 0, 0
  local id1 = s:scheduleScriptFunc(function() a = a + 1 end, 0, false)
  local id2 = s:scheduleScriptFunc(function() b = b + 1 end, 0, false)
  ok(id1 ~= id2, 'two ids')
  s:unscheduleScriptEntry(id1)
  T.step(1)
  local a0 = a
  waitFor(function() return b > 2 end)
  eq(a0, a)
  s:unscheduleScriptEntry(id2)
  s:unscheduleScriptEntry(0)
  s:unscheduleScriptEntry(id2)
end)

case('entry ids are not handler ids', function()
  local s = scheduler()
  local runs = { 0, 0 }
  local e1 = s:scheduleScriptFunc(function() runs[1] = runs[1] + 1 end, 0, false)
  local h1 = newestHandlerId()
  local node = CCNode:create()
  for _ = 1, 3 do node:registerScriptHandler(function() end) end
  local e2 = s:scheduleScriptFunc(function() runs[2] = runs[2] + 1 end, 0, false)
  local h2 = newestHandlerId()
  eq(e1 + 1, e2) eq(h1 + 4, h2)
  local entry, handler, slot = e2, h2, 2
  if e2 == h2 then entry, handler, slot = e1, h1, 1 end
  s:unscheduleScriptEntry(handler)
  local before = runs[slot]
  waitFor(function() return runs[slot] > before + 1 end)
  s:unscheduleScriptEntry(e1)
  s:unscheduleScriptEntry(e2)
end)

case('the time scale scales what the scheduler passes on', function()
  local s = scheduler()
  local function lastDelta()
    local seen = {}
    local id = s:scheduleScriptFunc(function(dt) seen[#seen + 1] = dt end, 0, false)
    waitFor(function() return #seen >= 3 end)
    s:unscheduleScriptEntry(id)
    return seen[#seen]
  end
  local full = lastDelta()
  s:setTimeScale(0.5)
  eq(0.5, s:getTimeScale())
  local half = lastDelta()
  s:setTimeScale(1)
  ok(full > 0 and math.abs(half - full * 0.5) < 1e-4, 'half the time: ' .. half .. ' of ' .. full)
end)

case('a script timer: its first update only starts it', function()
  local got = {}
  local timer = CCTimer:timerWithScriptHandler(function(dt) got[#got + 1] = dt end, 2)
  eq('CCTimer', tolua.type(timer))
  eq(2, timer:getInterval())
  timer:update(5)
  eq(0, #got)
  timer:update(5)
  eq(1, #got) eq(5, got[1])
  timer:setInterval(0.25) eq(0.25, timer:getInterval())
end)

case('a paused entry is not called', function()
  local s = scheduler()
  local calls = 0
  local id = s:scheduleScriptFunc(function() calls = calls + 1 end, 0, true)
  T.step(4)
  eq(0, calls)
  s:unscheduleScriptEntry(id)
end)

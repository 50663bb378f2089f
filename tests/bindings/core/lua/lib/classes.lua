-- Helpers of the engine class suites: running a scene, stepping until something
-- happens, the handler ids the Lua engine holds, and the sprite sheet fixture.
local here = debug.getinfo(1, 'S').source:match('^@(.*/)') or './'
dofile(here .. 'sheet.lua')

-- Makes the scene the running one and draws a frame with it.
function runScene(scene)
  local director = CCDirector:sharedDirector()
  if director:getRunningScene() then director:replaceScene(scene) else director:runWithScene(scene) end
  T.step(1)
end

-- Steps frames until cond() holds; raises after about ten seconds.
function waitFor(cond, what)
  local deadline = os.time() + 10
  while not cond() do
    if os.time() > deadline then error('timed out waiting for ' .. (what or 'the condition'), 2) end
    T.step(1)
  end
end

local function handlerTable()
  return debug.getregistry()['toluafix_refid_function_mapping'] or {}
end

-- How many Lua functions the engine holds by handler id.
function handlerCount()
  local n = 0
  for _ in pairs(handlerTable()) do n = n + 1 end
  return n
end

-- The newest handler id that is still held.
function newestHandlerId()
  local newest = 0
  for id in pairs(handlerTable()) do if id > newest then newest = id end end
  return newest
end

-- Rows { name, make, first, again }: an object off the stage that its own action or
-- timer holds alone after first (once the pool lets go) lives through again, which
-- stops that action or timer, and goes once nothing holds it.
function selfHeldRows(rows)
  each(rows, function(row)
    local name, object, first, again = row[1], row[2](), row[3], row[4]
    first(object)
    T.step(1) -- the pool lets go: only the object's own action or timer holds it
    again(object)
    pcall(object.stopAllActions, object)
    pcall(object.unscheduleAllSelectors, object)
    T.step(1)
    ok(not pcall(object.getTag, object), name .. ': the object goes')
  end)
end

-- Rows { name, make, arm, call }: an object on a running scene, held by the scene alone,
-- whose handler (arm(object, remove) registers one that calls remove) takes it off the
-- stage in the middle of call(object) lives to the end of the call, and goes with the
-- frame.
function removedByItsHandlerRows(rows)
  each(rows, function(row)
    local name, object = row[1], row[2]()
    local scene = CCScene:create()
    scene:addChild(object)
    runScene(scene)
    T.step(1) -- the pool lets go: only the scene holds the object
    local removed = false
    row[3](object, function()
      if removed then return end
      removed = true
      object:removeFromParentAndCleanup(true)
    end)
    row[4](object)
    ok(removed, name .. ': the handler ran')
    T.step(1)
    ok(not pcall(object.getTag, object), name .. ': the object goes')
  end)
end

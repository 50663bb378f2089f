-- Helpers of the action suites: nodes on a running scene, frames until their actions
-- end, and comparisons of computed numbers.
dofile(debug.getinfo(1, 'S').source:match('^@(.*/)') .. 'classes.lua')

-- Puts the nodes on a new running scene; returns the first.
function onStage(...)
  local scene = CCScene:create()
  for i = 1, select('#', ...) do scene:addChild((select(i, ...))) end
  runScene(scene)
  return (...)
end

-- Steps frames until the node runs no action.
function untilIdle(node)
  waitFor(function() return node:numberOfRunningActions() == 0 end, 'the actions to end')
end

function near(want, got, what, tolerance)
  if type(got) ~= 'number' or math.abs(want - got) > (tolerance or 1e-3) then
    error((what or 'value') .. ': want ' .. tostring(want) .. ', got ' .. tostring(got), 2)
  end
end

-- A new array of the values, in order.
function array(...)
  local a = CCArray:create()
  for i = 1, select('#', ...) do a:addObject((select(i, ...))) end
  return a
end

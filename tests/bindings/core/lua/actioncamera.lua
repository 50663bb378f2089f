-- Camera action bindings: the orbit camera's eye, sphericalRadius in and out, and
-- a read-back that differs from the unturned frame.
dofile(debug.getinfo(1, 'S').source:match('^@(.*/)') .. 'lib/actions.lua')

case('orbit: eye positions and spherical radius', function()
  local node = onStage(CCNode:create())
  local orbit = CCOrbitCamera:create(0.05, 1, 0, 0, 90, 0, 0)
  eq('CCOrbitCamera', tolua.type(orbit))
  raises('sphericalRadius', orbit.sphericalRadius, orbit, 0, 0, 0)
  node:runAction(orbit)
  untilIdle(node)
  local eps = 1.1920929e-7
  local cam = node:getCamera()
  local x, y, z = cam:getEyeXYZ(0, 0, 0)
  near(1, x / eps, '', 1e-4) near(0, z / eps, '', 1e-4)
  local held = CCOrbitCamera:create(1, 1, 0, 0, 0, 0, 0)
  held:startWithTarget(node)
  local r, zenith, azimuth = held:sphericalRadius(9, 9, 9)
  near(1, r, 'radius', 1e-4) near(math.pi / 2, zenith, 'zenith', 1e-4) near(0, azimuth, 'azimuth', 1e-4)
  raises("error in function 'sphericalRadius'", held.sphericalRadius, held, 1, 2)
  eq('CCActionInterval', tolua.type(held:reverse()))
end)

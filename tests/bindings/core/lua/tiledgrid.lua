-- Tiled grid bindings: create forms, tile access checked against the started grid,
-- shuffle over one value, and the fade's transform dispatched to its class.
dofile(debug.getinfo(1, 'S').source:match('^@(.*/)') .. 'lib/actions.lua')

case('create forms', function()
  local size = CCSizeMake(4, 4)
  local rows = {
    { 'CCShakyTiles3D', function() return CCShakyTiles3D:create(1, size, 2, false) end },
    { 'CCShatteredTiles3D', function() return CCShatteredTiles3D:create(1, size, 2, nil) end },
    { 'CCShuffleTiles', function() return CCShuffleTiles:create(1, size, 1) end },
    { 'CCFadeOutTRTiles', function() return CCFadeOutTRTiles:create(1, size) end },
    { 'CCFadeOutBLTiles', function() return CCFadeOutBLTiles:create(1, size) end },
    { 'CCFadeOutUpTiles', function() return CCFadeOutUpTiles:create(1, size) end },
    { 'CCFadeOutDownTiles', function() return CCFadeOutDownTiles:create(1, size) end },
    { 'CCTurnOffTiles', function() return CCTurnOffTiles:create(1, size) end },
    { 'CCTurnOffTiles', function() return CCTurnOffTiles:create(1, size, 5) end },
    { 'CCWavesTiles3D', function() return CCWavesTiles3D:create(1, size, 2, 5) end },
    { 'CCJumpTiles3D', function() return CCJumpTiles3D:create(1, size, 2, 5) end },
    { 'CCSplitRows', function() return CCSplitRows:create(1.5, 3.7) end },
    { 'CCSplitCols', function() return CCSplitCols:create(1, 2) end },
  }
  each(rows, function(row) eq(row[1], tolua.type(row[2]())) end)
  local err = raises("error in function 'create'", CCTurnOffTiles.create, CCTurnOffTiles, 1)
  ok(err:find('argument #3', 1, true), err)
  near(1.5, CCSplitRows:create(1.5, 3.7):getDuration())
end)

case('shuffle takes one value', function()
  local shuffle = CCShuffleTiles:create(1, CCSizeMake(2, 2), 1)
  eq(7, shuffle:shuffle(7, 1))
  eq(7, shuffle:shuffle(7, 0))
  eq(7, CCTurnOffTiles:create(1, CCSizeMake(2, 2)):shuffle(7, -3))
  raises('shuffle', shuffle.shuffle, shuffle, 7, 2)
  raises("error in function 'shuffle'", shuffle.shuffle, shuffle, 7)
end)

case('tile functions only on a started grid, inside it', function()
  local node = onStage(CCNode:create())
  local size = CCSizeMake(2, 2)
  local fade = CCFadeOutDownTiles:create(10, size)
  local shuffle = CCShuffleTiles:create(10, size, 1)
  local before = {
    function() fade:tile(ccp(0, 0)) end,
    function() fade:turnOffTile(ccp(0, 0)) end,
    function() fade:transformTile(ccp(0, 0), 0.5) end,
    function() shuffle:getDelta(CCSizeMake(0, 0)) end,
  }
  each(before, function(fn) raises('grid', fn) end)

  node:runAction(fade)
  node:runAction(shuffle)
  T.step(2)
  fade:setTile(ccp(1, 1), fade:originalTile(ccp(1, 1)))
  fade:turnOffTile(ccp(1, 1))
  eq(0, fade:tile(ccp(1, 1)).tr.x)
  fade:turnOnTile(ccp(1, 1))
  -- The vertical transform of the upward and downward fades: x stays.
  fade:transformTile(ccp(1, 1), 0.5)
  local q, rest = fade:tile(ccp(1, 1)), fade:originalTile(ccp(1, 1))
  eq(rest.bl.x, q.bl.x)
  ok(q.bl.y > rest.bl.y, 'shrunk vertically')
  local outside = { ccp(2, 0), ccp(0, 2), ccp(-1, 0) }
  each(outside, function(p)
    raises('outside the grid', fade.tile, fade, p)
    raises('outside the grid', fade.turnOnTile, fade, p)
  end)
  raises("error in function 'tile'", fade.tile, fade, nil)
  raises("error in function 'setTile'", fade.setTile, fade, ccp(0, 0), nil)
  local d = shuffle:getDelta(CCSizeMake(0, 0))
  ok(d.width >= 0 and d.width <= 1, 'a delta within the grid')
  raises('placeTile', shuffle.placeTile, shuffle, ccp(0, 0), nil)
  node:stopAllActions()
end)

case('the grid size is a writable value: a read-only one is refused', function()
  local fixed = T.const('CCSize')
  -- class, the arguments (the size second)
  local rows = {
    { CCShakyTiles3D, { 1, fixed, 2, false } },
    { CCShatteredTiles3D, { 1, fixed, 2, false } },
    { CCShuffleTiles, { 1, fixed, 1 } },
    { CCFadeOutTRTiles, { 1, fixed } },
    { CCFadeOutBLTiles, { 1, fixed } },
    { CCFadeOutUpTiles, { 1, fixed } },
    { CCFadeOutDownTiles, { 1, fixed } },
    { CCTurnOffTiles, { 1, fixed } },
    { CCTurnOffTiles, { 1, fixed, 5 } },
    { CCWavesTiles3D, { 1, fixed, 2, 5 } },
    { CCJumpTiles3D, { 1, fixed, 2, 5 } },
  }
  each(rows, function(row)
    raisesexactly(ferror('create', 3, 'const CCSize', 'CCSize'), row[1].create, row[1], unpack(row[2]))
  end)
end)

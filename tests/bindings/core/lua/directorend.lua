-- The director ended by a script: popping the last scene ends it at the next frame,
-- which closes the view it drew into. Its own file: nothing runs after it.
dofile(debug.getinfo(1, 'S').source:match('^@(.*/)') .. 'lib/classes.lua')

case('popping the last scene ends the director and closes its view', function()
  local d = CCDirector:sharedDirector()
  runScene(CCScene:create())
  d:popScene()
  T.step(2)
  raises(selferror('getRunningScene'), d.getRunningScene, d)
end)

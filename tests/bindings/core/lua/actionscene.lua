-- A sprite runs a sequence of an eased move, a call-back and a frame animation under
-- the director: the call-back gets the script's own sprite value, positions and
-- frames after fixed frames, and the call-back's handler id is given back with it.
dofile(debug.getinfo(1, 'S').source:match('^@(.*/)') .. 'lib/actions.lua')

local plist = Sheet.write(T.dir, 'actionscene')
CCSpriteFrameCache:sharedSpriteFrameCache():addSpriteFramesWithFile(plist)
local function frame(name) return CCSpriteFrameCache:sharedSpriteFrameCache():spriteFrameByName(name .. '.png') end

case('move, call back, animate', function()
  T.step(1)
  local handlersBefore = handlerCount()
  local sprite = onStage(CCSprite:createWithSpriteFrame(frame('red')))
  local called
  -- 0.5 s ease-in move (x = 60 t^2), then the call-back, then three frames of
  -- 2 frame times (1/30 s) each.
  local animation = CCAnimation:createWithSpriteFrames(array(frame('green'), frame('blue'), frame('white')),
                                                       1 / 30)
  local actions = CCArray:create()
  actions:addObject(CCEaseIn:create(CCMoveBy:create(0.5, ccp(60, 0)), 2))
  actions:addObject(CCCallFuncN:create(function(node) called = node end))
  actions:addObject(CCAnimate:create(animation))
  sprite:runAction(CCSequence:create(actions))
  actions = nil
  eq(handlersBefore + 1, handlerCount())

  T.step(1)
  near(0, sprite:getPositionX(), 'first frame')
  T.step(15)
  near(15, sprite:getPositionX(), 'a quarter of the way', 0.2)
  eq(nil, called)
  T.step(16)  -- one frame more: the frame times' sum may fall short of 0.5 s
  near(60, sprite:getPositionX(), 'the end of the move')
  ok(rawequal(sprite, called), 'the call-back got the sprite value the script holds')
  eq(true, sprite:isFrameDisplayed(frame('green')), 'the first frame at once')
  T.step(2)
  eq(true, sprite:isFrameDisplayed(frame('blue')))
  untilIdle(sprite)
  eq(true, sprite:isFrameDisplayed(frame('white')), 'ends on the last frame')

  T.step(1)  -- the finished sequence is released with the frame's pool
  collectgarbage('collect')
  eq(handlersBefore, handlerCount(), 'the call-back handler id is given back')
end)

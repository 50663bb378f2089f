-- Ease action bindings: the 22 factories, periods and rates, checks, reverse types,
-- and an eased move run under the director.
dofile(debug.getinfo(1, 'S').source:match('^@(.*/)') .. 'lib/actions.lua')

local plainEases = {
  'CCActionEase', 'CCEaseExponentialIn', 'CCEaseExponentialOut', 'CCEaseExponentialInOut', 'CCEaseSineIn',
  'CCEaseSineOut', 'CCEaseSineInOut', 'CCEaseBounce', 'CCEaseBounceIn', 'CCEaseBounceOut', 'CCEaseBounceInOut',
  'CCEaseBackIn', 'CCEaseBackOut', 'CCEaseBackInOut',
}
local rateEases = { 'CCEaseRateAction', 'CCEaseIn', 'CCEaseOut', 'CCEaseInOut' }
local elasticEases = { 'CCEaseElastic', 'CCEaseElasticIn', 'CCEaseElasticOut', 'CCEaseElasticInOut' }

case('every ease is made and reversed', function()
  local function check(name, ease)
    eq(name, tolua.type(ease))
    eq(2, ease:getDuration(), name)
    local r = ease:reverse()
    if name == 'CCEaseElastic' then eq(nil, r, name) return end
    eq('CCActionInterval', tolua.type(r), name)
  end
  for _, name in ipairs(plainEases) do check(name, _G[name]:create(CCMoveBy:create(2, ccp(1, 1)))) end
  for _, name in ipairs(rateEases) do check(name, _G[name]:create(CCMoveBy:create(2, ccp(1, 1)), 2)) end
  for _, name in ipairs(elasticEases) do check(name, _G[name]:create(CCMoveBy:create(2, ccp(1, 1)))) end
end)

case('elastic periods: 0.3 by default, as a 32-bit float', function()
  local inner = CCMoveBy:create(1, ccp(1, 1))
  eq(0.30000001192092896, CCEaseElastic:create(inner):getPeriod())
  eq(0.5, CCEaseElasticIn:create(inner, 0.5):getPeriod())
  local e = CCEaseElasticOut:create(inner)
  e:setPeriod(0.25) eq(0.25, e:getPeriod())
  local err = raises("error in function 'create'", CCEaseElastic.create, CCEaseElastic, inner, nil)
  ok(err:find("argument #3 is 'nil'", 1, true), err)
  eq(nil, CCEaseElasticIn:create(inner):reverse().getPeriod, 'a reverse is typed as an interval action')
end)

case('rates and argument checks', function()
  local inner = CCMoveBy:create(1, ccp(1, 1))
  raises("error in function 'create'", CCEaseIn.create, CCEaseIn, inner)
  raises("error in function 'create'", CCEaseSineIn.create, CCEaseSineIn, inner, 1)
  ok(CCEaseIn:create(inner, '2') ~= nil, 'a numeric string is a number')
  raisesexactly(selferror('reverse'), CCEaseSineIn.reverse, nil)
  raises("error in function 'reverse'", CCEaseSineIn.reverse, CCNode:create())
  eq(nil, CCEaseSineIn:create(nil))
end)

case('an eased move under the director follows its curve', function()
  -- Ease-in of rate 2 over 0.5 s: x = 100 t^2, t = frames / 30 after the first.
  local node = onStage(CCNode:create())
  node:runAction(CCEaseIn:create(CCMoveBy:create(0.5, ccp(100, 0)), 2))
  T.step(1)
  near(0, node:getPositionX(), 'first frame')
  T.step(15)
  near(25, node:getPositionX(), 'half way', 0.2)
  untilIdle(node)
  near(100, node:getPositionX(), 'end')
end)

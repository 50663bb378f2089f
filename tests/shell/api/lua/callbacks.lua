-- MakeCallback: a Lua function held as a callable, released by the collector.

local make = tolua_LuaExport_VxHostHelperAction_MakeCallback00

case('MakeCallback checks its arguments', function()
  raises("error in function 'MakeCallback'", make, VxHostHelperAction, {})
  raises("error in function 'MakeCallback'", make, VxPoint, function() end)
  raises("error in function 'MakeCallback'", make, VxHostHelperAction, function() end, 1)
end)

case('a reference calls the function with true when collected', function()
  local finals = 0
  local fn = function(final) if final then finals = finals + 1 end end
  local a = make(VxHostHelperAction, fn)
  local b = make(VxHostHelperAction, fn)
  eq('Vx::Scene::CallableRef', tolua.type(a))
  ok(not rawequal(a, b), 'two references')
  a, b = nil, nil
  collectgarbage('collect')
  eq(2, finals)
end)

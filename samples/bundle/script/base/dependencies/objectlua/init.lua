-- objectlua: the small class library the host loads before the game's scripts. The
-- sample carries a minimal one: classes made with subclass, objects with new (which
-- calls initialize).
local Object = { className = "Object" }
Object.__index = Object

function Object:subclass(name)
    local class = setmetatable({ className = name, superclass = self }, { __index = self })
    class.__index = class
    return class
end

function Object:new(...)
    local object = setmetatable({}, self)
    if object.initialize then object:initialize(...) end
    return object
end

objectlua = { Object = Object }
return objectlua

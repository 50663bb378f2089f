-- objectlua.Mixin: copies a table's functions into a class that lacks them.
local Mixin = {}

function Mixin.include(class, mixin)
    for name, value in pairs(mixin) do
        if class[name] == nil then class[name] = value end
    end
    return class
end

objectlua.Mixin = Mixin
return Mixin

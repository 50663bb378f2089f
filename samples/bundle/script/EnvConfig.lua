-- EnvConfig: the table schema of the sample. The built-in "System" and "SpriteMap"
-- tables need no declaration; the game's own tables are declared here.
local finder = GetFdbInfoFinder()
local item = KFDBInfoFinderImpl.FILE_STRUCT()
finder:AddField(item, T_UINT, "id", true)
finder:AddField(item, T_LPCSTR, "name")
finder:AddField(item, T_INT, "price")
finder:AddStruct("ITEM", item)
finder:AddFile("Items", "the sample game's items", "ITEM")

-- HostAdapter: the sample game's start-up, run once the platform is ready. It shows
-- what a game's first script does with the host: it logs, reads a table record,
-- keeps a variable, asks the platform for something, fetches a page from a local
-- server when one is given, listens to the lifecycle, and shows the gallery of the
-- engine's families (script/gallery/) on the screen.
-- Parts of the script API that a build lacks are skipped, not failed.

local ticks = 0

local function say(fmt, ...)
    print("HostAdapter: " .. string.format(fmt, ...))
    io.stdout:flush()
end

local function readItemTable()
    local count = KFDBGetRecordAmt("ITEM")
    local lantern = KFDBGetRecord("ITEM", 2)
    if lantern then
        say("%d items; item 2 is a %s for %d coins", count, lantern.name, lantern.price)
    else
        say("%d items; no item 2", count)
    end
end

-- The user variables live in a file the game names: read at start, written back.
local USER_FILE = "User.xml"

local function keepVariable()
    local vars = CVariableSystem and CVariableSystem.GetSingleton and CVariableSystem:GetSingleton()
    if not vars then return end
    vars:LoadUsrVariable(USER_FILE)
    local runs = tonumber(vars:GetUsrVariable(0) or "") or 0
    vars:SetUsrVariable(0, tostring(runs + 1))
    if not vars:SaveUsrVariable(USER_FILE) then say("the run counter could not be saved") end
    say("runs so far: %d", runs + 1)
    return runs + 1
end

-- The start screen: the gallery's index, or the scene RZ_SAMPLE_SCENE names.
local function showGallery(runs)
    if not (CCDirector and CCScene and CCSprite and ccp and ccc3) then
        say("the engine's bindings are not all there; nothing to show")
        return
    end
    require("gallery/index").start(runs)
end

local function askThePlatform()
    local reflect = CReflectSystem and CReflectSystem.GetSingleton and CReflectSystem:GetSingleton()
    if not reflect or not VxReflectEvtArgs then return end
    -- The focus changed: the platform accepts it and answers true.
    local id = REFLECT_EVENT_FOUCSVIEW_CHANGED or 6
    local args = VxReflectEvtArgs:new_local(id)
    say("reflect %d (REFLECT_EVENT_FOUCSVIEW_CHANGED) answered %s", id, tostring(reflect:FireEvent(args)))
end

-- An HTTP GET of RZ_SAMPLE_HTTP ("host:port/path", a local server of yours) when set;
-- the answer arrives at a later tick in OnHttpRespose or OnHttpError.
local function fetchLocalPage()
    local target = os.getenv("RZ_SAMPLE_HTTP")
    if not target or not IVxHttp then return end
    local host, port, path = string.match(target, "^([%w%.%-]+):(%d+)(/?.*)$")
    if not host then
        say("RZ_SAMPLE_HTTP wants host:port/path, not %s", target)
        return
    end
    local http = IVxHttp:GetInstance()
    if not http then return end
    local request = IVxHttp.Request:new_local()
    request.uReqId = 1
    request.strMethod = "GET"
    request.strHost = host
    request.usPort = tonumber(port)
    request.strAction = path ~= "" and path or "/"
    say("HTTP GET %s:%s%s sent: %s", host, port, request.strAction, tostring(http:SendRequest(request)))
end

function OnHttpRespose(id, body)
    say("HTTP request %d answered with %d bytes", id, #body)
end

local HTTP_ERRORS = { "ERR_CREATE_THREAD", "ERR_HEADER_FORMAT", "ERR_CREATE_SOCKET", "ERR_GETHOSTBYNAME",
                      "ERR_CONNECT", "ERR_SEND", "ERR_RECV", "ERR_TIMEOUT", "ERR_DECODE", "ERR_CONN_RESET",
                      "ERR_FILE_WRITE" }

-- "ERR_CONNECT" for 5: the name of an HTTP error code.
local function httpErrorName(code)
    for _, name in ipairs(HTTP_ERRORS) do
        if IVxHttp and IVxHttp[name] == code then return name end
    end
    return "an unknown code"
end

function OnHttpError(id, code)
    say("HTTP request %d failed with error %d (%s)", id, code, httpErrorName(code))
end

function OnSysStartup()
    say("OnSysStartup")
    readItemTable()
    local runs = keepVariable()
    askThePlatform()
    showGallery(runs)
    local ok, err = pcall(fetchLocalPage)
    if not ok then say("HTTP request not made: %s", tostring(err)) end
end

function OnProcess()
    ticks = ticks + 1
end

function OnSysShutdown()
    say("OnSysShutdown after %d ticks", ticks)
end

function OnEnterBackground()
    say("OnEnterBackground after %d ticks", ticks)
end

function OnEnterForeground()
    say("OnEnterForeground")
end

function OnMemoryLow(level)
    say("OnMemoryLow %d", level)
end

function OnDeviceToken(kind, text)
    say("OnDeviceToken %d %s", kind, text)
end

function OnNetworkStatusChanged(status, previous)
    say("OnNetworkStatusChanged %d %d", status, previous)
end

-- The keyboard: its height in pixels when it shows for the view, 0 when it hides
-- (an edit box's keyboard closing ends here too).
function OnKeyboardInput(height)
    say("OnKeyboardInput %d", height)
end

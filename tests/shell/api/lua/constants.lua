-- Every global, class table and constant the module registers, by name, kind and value.

local globals = {
  WriteLog = 'function', DbgPrtCon = 'function', DbgPrtOut = 'function', TimeGetTime = 'function',
  VxUnzip = 'function', VxGetStr = 'function', Vx = 'table',
  CVxUtil = 'table', VxVector = 'table', VxPoint = 'table', VxSize = 'table', VxRect = 'table',
  CMd5 = 'table', VxEvtArgs = 'table', VxEvtFunc = 'table', CNetMgr = 'table',
  CVariableSystem = 'table', CReflectSystem = 'table', VxReflectEvtArgs = 'table',
  CRelayEvent = 'table', CEnvRoot = 'table', CVxDirUtils = 'table', VxEvent = 'table',
  CVxFilePack = 'table', IHttpBufferReader = 'table', IVxHttp = 'table',
  CEngineDelegate = 'table', CUMengAgent = 'table', CTalkingDataAgent = 'table',
  VxHostHelperAction = 'table', tolua_LuaExport_VxHostHelperAction_MakeCallback00 = 'function',
}

local constants = {
  GV_SCREENWIDTH = 0, GV_SCREENHEIGHT = 1, GV_RESPATH = 2, GV_DOCPATH = 3, GV_OPERATORPATH = 4,
  GV_PATCHPATH = 5, GV_VERSION = 6, GV_LOGIN_SERVER = 7, GV_RES_VER = 8, GV_PRG_VER = 9,
  GV_RESTMP_VER = 10, GV_PRGTMP_VER = 11, GV_DEVICE_NAME = 12, GV_PKG_IDENTIFIER = 13,
  GV_SHOW_OTHER = 14, GV_CLOSE_MUSIC = 15, GV_CLOSE_SOUND = 16, GV_SOUNDVAL = 17, GV_MUSICVAL = 18,
  GV_KEEP_SCREEN_ON = 19, GV_APP_ORDER = 20, GV_BUY_USERINFO = 21, GV_DEVICE_TOKENID = 22,
  GV_MISC = 23, GV_EXE_VER = 24, GV_DEVICE_VER = 25, GV_IDFV = 26,
  UV_NEWER = 0, UV_GUIDE = 1, UV_DRAMA = 2, UV_MISC = 3,
  RELAY_EVENT_NONE = 0, RELAY_EVENT_LOGIN = 1, RELAY_EVENT_LOGOUT = 2, RELAY_EVENT_INPUT = 3,
  RELAY_EVENT_AUTOPATCH = 4, RELAY_EVENT_DEVICE_TOKEN = 6, RELAY_EVENT_START_INDICATEVIEW = 7,
  RELAY_EVENT_STOP_INDICATEVIEW = 8, RELAY_EVENT_SERVERLST = 9, RELAY_EVENT_ENTER_BACKGROUND = 10,
  RELAY_EVENT_ENTER_FOREGROUND = 11, RELAY_EVENT_CLOSE_CALLBOARD = 12, RELAY_EVENT_TRANSMIT = 13,
  RELAY_EVENT_FB_SHARE_RST = 14, RELAY_EVENT_WEIXIN_SHARE_RST = 15,
  NETWORK_NONE = 0, NETWORK_WIFI = 1, NETWORK_MOBILE = 2, NETWORK_OTHER = 3,
  DEVICE_TOKEN_FAIL = 0, DEVICE_TOKEN_REGISTER = 1, DEVICE_TOKEN_LAUNCH = 2, DEVICE_TOKEN_RECEIVE = 3,
  REFLECT_EVENT_NONE = 0, REFLECT_EVENT_LOGIN = 1, REFLECT_EVENT_LOGIN_COMPLETE = 2,
  REFLECT_EVENT_LOGOUT = 3, REFLECT_EVENT_EXIT = 4, REFLECT_EVENT_FOUCSVIEW_CHANGED = 6,
  REFLECT_EVENT_EDIT_CHG_POS = 7, REFLECT_EVENT_OPEN_URL = 8, REFLECT_EVENT_ENTER_PLATFORM = 9,
  REFLECT_EVENT_UPDATE_MEMORY = 10, REFLECT_EVENT_CHECK_UPDATE = 11, REFLECT_EVENT_CHECK_NETWORK = 12,
  REFLECT_EVENT_WEIBO_SHARE = 13, REFLECT_EVENT_KEEP_SCREEN_ON = 14, REFLECT_EVENT_INIT_SDK = 15,
  REFLECT_EVENT_CALLBOARD = 16, REFLECT_EVENT_SEND_PLAYER_INFO = 17, REFLECT_EVENT_BIND_ACCOUNT = 18,
  REFLECT_EVENT_DEL_ACCOUNT = 19, REFLECT_EVENT_QUERY_SERVERLST = 20,
  REFLECT_EVENT_CLOSE_CALLBOARD = 21, REFLECT_EVENT_OPEN_URL_IN_RECT = 22,
  REFLECT_EVENT_CLOSE_WEBPAGE = 23, REFLECT_EVENT_POP_ADVERT = 24, REFLECT_EVENT_CHECK_SDK_FUNC = 25,
  REFLECT_EVENT_FB_SHARE = 26, REFLECT_EVENT_CHECK_STORAGESIZE = 27, REFLECT_EVENT_WEIXIN_SHARE = 28,
  REFLECT_EVENT_OPEN_CHARTBOOST = 31, REFLECT_EVENT_ADD_LOCAL_NOTIFICATION = 32,
  REFLECT_EVENT_DEL_LOCAL_NOTIFICATION = 33,
}

local inClass = {
  CVxUtil = { E_TP_WIN32 = 0, E_TP_MAC = 1, E_TP_ANDROID = 2 },
  IVxHttp = { ERR_SUCC = 0, ERR_CREATE_THREAD = 1, ERR_HEADER_FORMAT = 2, ERR_CREATE_SOCKET = 3,
              ERR_GETHOSTBYNAME = 4, ERR_CONNECT = 5, ERR_SEND = 6, ERR_RECV = 7, ERR_TIMEOUT = 8,
              ERR_DECODE = 9, ERR_CONN_RESET = 10, ERR_FILE_WRITE = 11 },
}

local nested = { 'CVxUtil.MEM_INFO', 'CVxUtil.SALT_KEY_INFO', 'VxEvent.Args', 'IVxHttp.Response',
                 'IVxHttp.Request', 'IVxHttp.DownloadInfo', 'Vx.Utf8', 'Vx.Zlib', 'Vx.BlockLZ' }

case('globals and class tables', function()
  for name, kind in pairs(globals) do eq(kind, type(_G[name]), name) end
  for _, path in ipairs(nested) do
    local outer, inner = path:match('([%w_]+)%.([%w_]+)')
    eq('table', type(_G[outer][inner]), path)
  end
  eq(nil, rawget(_G, 'LuaExport'), 'no LuaExport table')
end)

case('global constants', function()
  local count = 0
  for name, value in pairs(constants) do eq(value, _G[name], name) count = count + 1 end
  eq(85, count)
  local seen = {}
  for name, value in pairs(constants) do
    if name:find('^REFLECT_EVENT_') then seen[value] = true end
  end
  eq(nil, seen[29]) eq(nil, seen[30])
end)

case('class constants live in their class only', function()
  for class, list in pairs(inClass) do
    for name, value in pairs(list) do
      eq(value, _G[class][name], class .. '.' .. name)
      eq(nil, rawget(_G, name), 'no global ' .. name)
    end
  end
end)

# The framework's script API: generated from LuaExport.pkg, with its border support,
# the host helper (MakeCallback) and the analytics facades.
target_sources(rozshell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LuaExportSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LuaHostHelperAction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CAnalyticsAgents.cpp)
# The support code shares the generated modules' registry of values the scripts own.
target_include_directories(rozshell PRIVATE ${CMAKE_SOURCE_DIR}/cmake)
include(ToluaBinding)
rz_tolua_binding(TARGET rozshell PKG ${CMAKE_CURRENT_LIST_DIR}/LuaExport.pkg
                 DEPENDS ${CMAKE_CURRENT_LIST_DIR}/LuaExportBinding.h
                         ${CMAKE_CURRENT_LIST_DIR}/LuaExportSupport.h
                 TYPES CVxUtil CVxUtil::MEM_INFO CVxUtil::SALT_KEY_INFO VxVector VxPoint VxSize
                       VxRect CMd5 VxEvtArgs VxEvtFunc VxReflectEvtArgs VxEvent VxEvent::Args CNetMgr
                       CVariableSystem CReflectSystem CRelayEvent CEnvRoot CVxDirUtils CVxFilePack
                       IHttpBufferReader Interface IVxHttp IVxHttp::Request IVxHttp::Response
                       IVxHttp::DownloadInfo std::map<String,String> BUFFER CEngineDelegate CUMengAgent
                       CTalkingDataAgent)

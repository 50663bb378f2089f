# The device services: configuration sources, keychain, probes, notifications, the
# application services (badge, URL opener, exit, alerts), web views, and their hub.
target_sources(rozplatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/JsonPayload.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CConfigSources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CKeychain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDeviceProbe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CLocalNotifications.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CHostApplication.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CWebViews.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPlatformServices.cpp)

# Shell services: the relay queue, the touch queue and speed, the plain script globals.
target_sources(rozshell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CRelayEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CTouchEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCalcuSpeed.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LuaGlobalFunctions.cpp)

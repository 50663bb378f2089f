# Framework base: log, lock, allocator, strings.
target_sources(vxframework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/VxLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CVxLock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CVxMemery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StringT.cpp)
target_sources(vxframework PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CVxThread.cpp)
target_sources(vxframework PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CVxEvtSet.cpp ${CMAKE_CURRENT_LIST_DIR}/VxEvent.cpp)

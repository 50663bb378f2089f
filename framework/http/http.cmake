# HTTP client: request records, client service, request workers, download file.
target_sources(vxframework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/VxHttpRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VxHttpRequestText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CVxHttpResponseParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CVxHttpFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CVxHttpCancel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VxHostLookup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CVxHttpBodies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CVxHttpRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CVxHttp.cpp)

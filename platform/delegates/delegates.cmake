# The platform delegates, the store client stand-in and the version check.
target_sources(rozplatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CVersionCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CStoreClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPlatformDelegates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlatformClassHooks.cpp)

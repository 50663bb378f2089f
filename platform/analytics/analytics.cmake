# Recorders of the outside services (conversion tracker, analytics, advertising) and
# the platform's end of the scripts' analytics facades.
target_sources(rozplatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/COutsideServices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CAnalyticsSink.cpp)

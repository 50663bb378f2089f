target_sources(test_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_CFramePacer.cpp
                                     ${CMAKE_CURRENT_LIST_DIR}/test_AppDelegateAudio.cpp)

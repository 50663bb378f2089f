# Engine objects, pools, containers, values and the pretty printer.
target_sources(test_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCArray.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCDictionary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCString.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_Misuse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCPrettyPrinter.cpp)

rz_add_test_exe(test_engine_object_ids e2d)
target_sources(test_engine_object_ids PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_CCObjectFirstId.cpp)

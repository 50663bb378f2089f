# Scene files: values, keyframes and timelines, the reader's primitives, documents and
# records, with fixtures made by the scene-file writer of tools/ccb.
target_link_libraries(test_engine PRIVATE rzccbwriter)
target_link_libraries(test_engine_sprites PRIVATE rzccbwriter)
target_include_directories(test_engine_sprites PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_sources(test_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCBValues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCBReaderPrimitives.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCBReaderDocument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCNodeLoaderLibrary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCNodeLoaderValues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCNodeLoaderDocuments.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCBAnimationManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCBTimelineActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCBCast.cpp)
# Sprite-frame keyframes need real sprites: they run with the sprite tests' GL view.
target_sources(test_engine_sprites PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_CCBDisplayFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CCClassLoaders.cpp)

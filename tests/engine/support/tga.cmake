# TGA images.
target_sources(test_engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_CCTGAImage.cpp)

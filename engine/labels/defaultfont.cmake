# The default label font settings of the TrueType label.
target_sources(e2d PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CCLabelTTFDefaultFont.cpp)

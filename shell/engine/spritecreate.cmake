# The engine delegate's sprite creation from the sprite-map table.
target_sources(rozshell PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CSpriteCreateImpl.cpp)

# The sprite-create delegate drawing through an offscreen GL view, in its own
# executable: the table database, the engine's file delegate and the frame cache
# are process-wide.
rz_add_test_exe(test_sprite_create rozshell e2d_glcount rztabledbbuild rzpackbuild)
target_include_directories(test_sprite_create PRIVATE ${CMAKE_SOURCE_DIR}/tests/framework/db)
target_sources(test_sprite_create PRIVATE
  ${CMAKE_SOURCE_DIR}/tests/common/FrameworkEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_CSpriteCreateImpl.cpp)

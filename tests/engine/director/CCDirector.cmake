target_sources(test_engine_scene PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/test_CCDirector.cpp)

# The director drawing through a real offscreen GL view; its own executable, with
# the GL call-counting layer the GL fixture uses.
rz_add_test_exe(test_engine_director_gl e2d e2d_glcount)
target_sources(test_engine_director_gl PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_CCDirectorGL.cpp)

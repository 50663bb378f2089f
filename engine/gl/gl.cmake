# GL programs, the shader cache, the GL state cache, drawing primitives and the
# engine configuration, over GLES2 and EGL.
pkg_check_modules(GLES2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
target_link_libraries(e2d PUBLIC PkgConfig::GLES2 PkgConfig::EGL)

target_sources(e2d PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CCGL.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ccGLStateCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCGLProgram.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ccShaders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCShaderCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCConfiguration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCDrawingPrimitives.cpp)

# e2d_glcount: the GL call-counting layer that tests and benchmarks link in front
# of the driver (see counting/GLCallCounter.h). Never part of e2d itself.
find_file(RZ_GLES2_HEADER GLES2/gl2.h REQUIRED)
set(_glcount_inc ${CMAKE_CURRENT_BINARY_DIR}/glcount/GLCallCounterCore.inc)
execute_process(COMMAND ${CMAKE_COMMAND} -DHEADER=${RZ_GLES2_HEADER} -DOUTPUT=${_glcount_inc}
                -P ${CMAKE_CURRENT_LIST_DIR}/counting/GenerateGLCallCounter.cmake
                RESULT_VARIABLE _glcount_result)
if(NOT _glcount_result EQUAL 0)
  message(FATAL_ERROR "GL call counter generation failed")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${RZ_GLES2_HEADER} ${CMAKE_CURRENT_LIST_DIR}/counting/GenerateGLCallCounter.cmake)
add_library(e2d_glcount OBJECT ${CMAKE_CURRENT_LIST_DIR}/counting/GLCallCounter.cpp)
target_include_directories(e2d_glcount PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/glcount
                           PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(e2d_glcount PUBLIC PkgConfig::GLES2 PkgConfig::EGL ${CMAKE_DL_LIBS})

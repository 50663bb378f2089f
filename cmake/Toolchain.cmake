# Compiler launcher, warnings and sanitizer flags shared by every target.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "FUZZ=ON needs clang (CC=clang CXX=clang++)")
  endif()
  # Instrument every library for coverage; the fuzz targets add the libFuzzer main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# rz_include_fragments(area...): every area folder below the current one holds
# CMake fragments (*.cmake), one per family of sources, each listing its files
# explicitly as ${CMAKE_CURRENT_LIST_DIR}/Name.cpp. Fragments keep the owners of
# one folder from editing the same list.
macro(rz_include_fragments)
  foreach(_area ${ARGN})
    file(GLOB _frags ${CMAKE_CURRENT_SOURCE_DIR}/${_area}/*.cmake)
    list(SORT _frags)
    foreach(_frag ${_frags})
      include(${_frag})
    endforeach()
  endforeach()
endmacro()

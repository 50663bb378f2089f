# Compiler launcher, warnings and sanitizer flags shared by every target.
# ccache keys on paths relative to the source tree and ignores the build folder, so a
# fresh clone in another folder hits what an earlier clone compiled; the precompiled
# test header is accepted as it is (its time stamps are new in every clone).
# CCACHE_DISABLE set when configuring (a cold build measured) keeps ccache out entirely.
find_program(CCACHE_PROGRAM ccache)
set(_rz_use_ccache OFF)
if(CCACHE_PROGRAM AND NOT "$ENV{CCACHE_DISABLE}")
  set(_rz_use_ccache ON)
endif()
if(_rz_use_ccache)
  set(_rz_ccache ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${_rz_ccache})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_rz_ccache})
endif()

# Check lines name their source file from the tree's root ("framework/base/VxEvent.cpp")
# whatever the build folder. Under ccache the compiler sees paths relative to the build
# folder; a batched unit includes its files by their absolute paths, so both are mapped.
if(_rz_use_ccache)
  file(RELATIVE_PATH _rz_src_from_build ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  string(REGEX REPLACE "/$" "" _rz_src_from_build "${_rz_src_from_build}")
  add_compile_options(-fmacro-prefix-map=${_rz_src_from_build}/=)
endif()
add_compile_options(-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)

# Every program is linked by lld where it is installed (install-deps.sh installs it):
# the same executables in well under half the time of the default linker, which counts
# in a build of some eighty sanitized programs with their debug information.
find_program(RZ_LLD ld.lld)
if(RZ_LLD)
  add_link_options(-fuse-ld=lld)
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
endif()

# On by default in the sanitizer build, the one CI and developers run the tests in,
# and in the fuzz build (clang, which warns about things gcc does not).
if(SANITIZE OR FUZZ)
  set(_rz_checked_build ON)
else()
  set(_rz_checked_build OFF)
endif()
option(WARNINGS_AS_ERRORS "Treat the compiler's warnings in the project's own code as errors" ${_rz_checked_build})
add_compile_options(-Wall -Wextra -Wno-unused-parameter)
if(WARNINGS_AS_ERRORS)
  # Generated bindings are compiled with -w and outside headers come in as system
  # headers, so this holds the project's own code only.
  add_compile_options(-Werror)
endif()

if(SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # -O1, the sanitizers' usual level: the same checks as at -O2 (fewer accesses
  # optimised away) for about half the compile time. Without variable-location
  # tracking reports keep their file and line, and compiles take a third less again.
  foreach(_lang C CXX)
    string(REGEX REPLACE "-O[23s]" "-O1" CMAKE_${_lang}_FLAGS_RELWITHDEBINFO "${CMAKE_${_lang}_FLAGS_RELWITHDEBINFO}")
  endforeach()
  add_compile_options($<$<CXX_COMPILER_ID:GNU>:-fno-var-tracking>)
endif()

# The sanitizer and fuzz builds (the ones CI makes from nothing) compile each library's
# sources eight to a unit: a unit parses the engine's headers once for its eight files,
# which halves their compile time. Files whose file-local names clash with a
# neighbour's are left out with rz_compile_alone().
option(UNITY_BUILD "Compile the libraries' sources a batch at a time" ${_rz_checked_build})
set(CMAKE_UNITY_BUILD ${UNITY_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)

# rz_compile_alone(file...): sources (relative to the current folder) compiled on their
# own in a batched build.
function(rz_compile_alone)
  foreach(_file ${ARGN})
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${_file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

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

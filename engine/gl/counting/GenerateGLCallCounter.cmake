# Writes the counting stand-ins for every GLES2 entry point declared in the
# installed GLES2/gl2.h. Run at configure time with HEADER and OUTPUT set.
file(STRINGS "${HEADER}" _protos REGEX "^GL_APICALL .* GL_APIENTRY gl[A-Za-z0-9]+ \\(")
set(_defs "")
set(_names "")
set(_index 0)
foreach(_line IN LISTS _protos)
  if(NOT _line MATCHES "^GL_APICALL (.+) GL_APIENTRY (gl[A-Za-z0-9]+) \\((.*)\\)")
    continue()
  endif()
  set(_ret "${CMAKE_MATCH_1}")
  set(_name "${CMAKE_MATCH_2}")
  set(_params "${CMAKE_MATCH_3}")
  set(_args "")
  if(NOT _params STREQUAL "void")
    string(REPLACE "," ";" _plist "${_params}")
    foreach(_p IN LISTS _plist)
      string(STRIP "${_p}" _p)
      string(REGEX MATCH "[A-Za-z_][A-Za-z0-9_]*$" _arg "${_p}")
      list(APPEND _args "${_arg}")
    endforeach()
  endif()
  string(REPLACE ";" ", " _args "${_args}")
  set(_return "return ")
  if(_ret STREQUAL "void")
    set(_return "")
  endif()
  string(APPEND _defs
    "${_ret} GL_APIENTRY ${_name}(${_params}) {\n"
    "    static auto real = reinterpret_cast<decltype(&${_name})>(rz_glcount_next(\"${_name}\"));\n"
    "    rz_glcount_hit(${_index});\n"
    "    ${_return}real(${_args});\n"
    "}\n\n")
  string(APPEND _names "    \"${_name}\",\n")
  math(EXPR _index "${_index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${HEADER} by GenerateGLCallCounter.cmake: do not edit.\n"
  "#define RZ_GLCOUNT_CORE_COUNT ${_index}\n"
  "static const char* const kRzGLCoreNames[] = {\n${_names}};\n\n"
  "extern \"C\" {\n\n${_defs}}  // extern \"C\"\n")
configure_file("${OUTPUT}.tmp" "${OUTPUT}" COPYONLY)

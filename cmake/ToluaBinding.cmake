# Script bindings generated from tolua++ package files (.pkg) at build time, with
# Debian's tolua++5.1. Included from the top level; also run as a script (-P) for the
# post-processing step of each generated file.
#
# rz_tolua_binding(TARGET <target> PKG <file.pkg> [NAME <package>] [OUTPUT <file.cpp>]
#                  [HOOK <file.lua>] [NUMBERS <file.inc>] [UNITS <n>]
#                  [DEPENDS <files>...] [TYPES <type names>... | ORDER <type names>...])
#   Generates <OUTPUT> (default <build dir>/<pkg name>Binding.cpp) from <PKG> and adds
#   it to <TARGET>, which then links Lua 5.1 and the tolua++ run time. The open
#   function is tolua_<NAME>_open (NAME defaults to the pkg file's base name). HOOK is
#   a Lua file the generator runs first (its customisation hooks); DEPENDS lists the
#   files the pkg pulls in with $pfile/$cfile, so edits to them regenerate the binding.
#   TYPES puts the user-type registrations in that order (the generator's own order
#   follows its hash table); types not listed follow in the generator's order, and a
#   listed type the binding does not register stops the build. ORDER instead of TYPES
#   gives the order of every type the module will ever register: the ones registered
#   so far follow it, and a registered type it leaves out stops the build.
#   NUMBERS names the file that defines rz_tolua_number<T>, the conversion of every
#   number argument and field (default ToluaNumbers.inc beside this file: the low bits
#   of the 64-bit integer at every width).
#   Once the module is open, its class tables pass on every result of their ".call"
#   when called as functions (the run time keeps only the first), and a class table
#   finds what it lacks in its bases' tables (ToluaClassTables.inc).
#   UNITS moves the module's functions to n more files beside OUTPUT, <name>Functions1
#   .. <name>Functionsn with OUTPUT's extension, compiled in parallel (see
#   _rz_tolua_split_units); OUTPUT keeps the type registrations and the open function.
#   The output names its source, says "do not edit" and carries no time stamp. Its
#   functions are closures over their class's metatable, against which the user-type
#   checks compare first; class values look members up through a quicker index event
#   (ToluaChecks.inc, pasted into every generated unit). delete frees only what the
#   module made for the script and raises a Lua error on anything else
#   (ToluaOwnership.inc).

# The functions of a large module (every method, field accessor and function between
# the type registrations and the open function) move to RZ_UNITS more files, cut at
# function boundaries into nearly equal sizes, so that they compile in parallel and
# none is large. Each such unit repeats the module's prelude (the run-time helpers, the
# package's own code) followed by a declaration of every function of the module; those
# functions have external linkage (their names carry the module's name, or a field's
# type and name). RZ_OUT keeps the prelude, the destructors, the type registrations
# and the open function. A function the package's code replaces (TOLUA_DISABLE_name)
# keeps the package's definition, and a package function that calls a generated one
# declares it without static.
macro(_rz_tolua_split_units)
  set(_mark_types "\n/* function to register type */\n")
  set(_mark_open "\n/* Open function */\n")
  set(_mark_end "\n#endif //#ifndef TOLUA_DISABLE\n")
  string(FIND "${_text}" "${_mark_types}" _at_types)
  string(FIND "${_text}" "\n/* function to release collected object via destructor */\n" _at_collect)
  string(FIND "${_text}" "${_mark_open}" _at_open)
  if(_at_types EQUAL -1 OR _at_open EQUAL -1)
    message(FATAL_ERROR "${RZ_PKG}: no type registrations or open function to split the module at")
  endif()
  set(_at_prelude ${_at_types})
  if(NOT _at_collect EQUAL -1 AND _at_collect LESS _at_types)
    set(_at_prelude ${_at_collect})
  endif()
  # The type registrations end at the first function's guard after them.
  string(SUBSTRING "${_text}" ${_at_types} -1 _after_types)
  string(FIND "${_after_types}" "\n#ifndef TOLUA_DISABLE_" _at_first)
  if(_at_first EQUAL -1)
    message(FATAL_ERROR "${RZ_PKG}: no functions to move to other units")
  endif()
  string(FIND "${_after_types}" "${_mark_open}" _at_open_rel)
  math(EXPR _first_len "${_at_open_rel} - ${_at_first}")
  string(SUBSTRING "${_after_types}" ${_at_first} ${_first_len} _functions)
  string(SUBSTRING "${_after_types}" 0 ${_at_first} _types_part)
  string(SUBSTRING "${_after_types}" ${_at_open_rel} -1 _open_part)
  # The comment line above the first function went with the registrations: move it.
  string(FIND "${_types_part}" "\n/* " _at_first_comment REVERSE)
  string(SUBSTRING "${_types_part}" ${_at_first_comment} -1 _first_comment)
  if(_first_comment MATCHES "^\n/\\* [^\n]*\\*/\n*$")
    string(SUBSTRING "${_types_part}" 0 ${_at_first_comment} _types_part)
    set(_functions "${_first_comment}${_functions}")
  endif()
  string(SUBSTRING "${_text}" 0 ${_at_prelude} _prelude)
  math(EXPR _mid_len "${_at_types} - ${_at_prelude}")
  string(SUBSTRING "${_text}" ${_at_prelude} ${_mid_len} _collect_part)

  string(REGEX MATCHALL "\nstatic int tolua_[A-Za-z0-9_]+ ?\\(lua_State\\* tolua_S\\)\n" _defs "${_functions}")
  set(_decls "\n/* Every function of the module, wherever its unit */\n")
  foreach(_d IN LISTS _defs)
    string(REGEX REPLACE "^\nstatic int (tolua_[A-Za-z0-9_]+).*" "\\1" _fn "${_d}")
    string(APPEND _decls "#ifndef TOLUA_DISABLE_${_fn}\nint ${_fn}(lua_State* tolua_S);\n#endif\n")
  endforeach()
  string(REGEX REPLACE "\nstatic int (tolua_[A-Za-z0-9_]+ ?\\(lua_State\\* tolua_S\\)\n)" "\nint \\1"
         _functions "${_functions}")

  string(LENGTH "${_functions}" _len)
  math(EXPR _step "${_len} / ${RZ_UNITS} + 1")
  string(LENGTH "${_mark_end}" _mark_end_len)
  get_filename_component(_dir "${RZ_OUT}" DIRECTORY)
  get_filename_component(_name "${RZ_OUT}" NAME_WE)
  get_filename_component(_ext "${RZ_OUT}" EXT)
  foreach(_i RANGE 1 ${RZ_UNITS})
    string(LENGTH "${_functions}" _left)
    if(_i EQUAL RZ_UNITS OR _left LESS_EQUAL _step)
      set(_unit "${_functions}")
      set(_functions "")
    else()
      string(SUBSTRING "${_functions}" ${_step} -1 _tail)
      string(FIND "${_tail}" "${_mark_end}" _at)
      if(_at EQUAL -1)
        set(_unit "${_functions}")
        set(_functions "")
      else()
        math(EXPR _cut "${_step} + ${_at} + ${_mark_end_len}")
        string(SUBSTRING "${_functions}" 0 ${_cut} _unit)
        string(SUBSTRING "${_functions}" ${_cut} -1 _functions)
      endif()
    endif()
    set(_file "${_dir}/${_name}Functions${_i}${_ext}")
    file(WRITE "${_file}.tmp" "${_banner}// Functions, unit ${_i} of ${RZ_UNITS}.\n${_prelude}${_decls}${_unit}")
    file(RENAME "${_file}.tmp" "${_file}")
  endforeach()
  set(_text "${_prelude}${_decls}${_collect_part}${_types_part}${_open_part}")
endmacro()

if(CMAKE_SCRIPT_MODE_FILE)
  # Post-processing: RZ_RAW (generator output) -> RZ_OUT, with the banner.
  file(READ "${RZ_RAW}" _text)
  string(REGEX REPLACE "\n\\*\\* Generated automatically by ([^\n]*) on [^\n]*\n"
         "\n** Generated automatically by \\1.\n" _text "${_text}")
  # The generator checks a method's self only after converting its arguments, so the
  # Lua error for a missing self would jump over the destructors of C++ strings made
  # from them. Check self right where it is read, before any argument is converted.
  string(REGEX REPLACE
         "(\n  [^\n]* self = [^\n]*tolua_tousertype\\(tolua_S,1,0\\);\n)((  [^#\n][^\n]*\n)*)(#ifndef TOLUA_RELEASE\n  if \\(!self\\) tolua_error\\([^\n]*\n#endif\n)"
         "\\1\\4\\2" _text "${_text}")
  # Numbers reach C++ through one defined conversion (double, then 64-bit integer, then
  # the target width's low bits) instead of a cast that is undefined out of range.
  string(REGEX REPLACE "\\(\\(([A-Za-z_0-9 :]+)\\)  tolua_tonumber\\(tolua_S,([0-9]+),([^()]*)\\)\\)"
         "(rz_tolua_number<\\1>(tolua_S,\\2,\\3))" _text "${_text}")
  # Enumerations pass through int; array indices are ints too.
  string(REGEX REPLACE "\\(\\(([A-Za-z_0-9:]+)\\) \\(int\\)  tolua_tonumber\\(tolua_S,([0-9]+),([^()]*)\\)\\)"
         "((\\1)rz_tolua_number<int>(tolua_S,\\2,\\3))" _text "${_text}")
  string(REPLACE "tolua_index = (int)tolua_tonumber(tolua_S,2,0);"
         "tolua_index = rz_tolua_number<int>(tolua_S,2,0);" _text "${_text}")
  # Field accessors check the type of self (another type's value counts as none), and
  # array accessors want a proxy holding an object (ToluaClassTables.inc).
  string(REGEX REPLACE
         "(static int tolua_[gs]et_[A-Za-z0-9_]*\\(lua_State\\* tolua_S\\)\n{\n +([A-Za-z_0-9:]+)\\* self = \\([A-Za-z_0-9:]+\\*\\)  )tolua_tousertype\\(tolua_S,1,0\\);"
         "\\1rz_tolua_field_self(tolua_S,\"const \\2\");" _text "${_text}")
  string(REGEX REPLACE
         "\n lua_rawget\\(tolua_S,1\\);\n self = \\(([A-Za-z_0-9:]+)\\*\\)  lua_touserdata\\(tolua_S,-1\\);\n"
         "\n rz_tolua_array_self(tolua_S);\n self = (\\1*)  lua_touserdata(tolua_S,-1);\n if (!self) tolua_error(tolua_S,\"invalid 'self' in accessing array\",NULL);\n"
         _text "${_text}")
  # The class tables the module registers, finished once the module is open.
  string(REGEX MATCHALL "\n *(rz_)?tolua_cclass\\(tolua_S,\"[^\"\n]*\",\"[^\"\n]*\"" _cclasses "${_text}")
  set(_names "")
  foreach(_c IN LISTS _cclasses)
    string(REGEX REPLACE ".*,\"([^\"]*)\"$" "\\1" _c "${_c}")
    string(APPEND _names "\"${_c}\",")
  endforeach()
  set(_open "TOLUA_API int tolua_${RZ_NAME}_open (lua_State* tolua_S)\n{")
  string(FIND "${_text}" "${_open}" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "${RZ_PKG}: no open function tolua_${RZ_NAME}_open")
  endif()
  string(SUBSTRING "${_text}" 0 ${_at} _head)
  string(SUBSTRING "${_text}" ${_at} -1 _tail)
  set(_close " tolua_endmodule(tolua_S);\n return 1;\n}\n")
  string(FIND "${_tail}" "${_close}" _end)
  if(_end EQUAL -1)
    message(FATAL_ERROR "${RZ_PKG}: the open function does not end as expected")
  endif()
  string(SUBSTRING "${_tail}" 0 ${_end} _body)
  string(LENGTH "${_close}" _close_len)
  math(EXPR _after "${_end} + ${_close_len}")
  string(SUBSTRING "${_tail}" ${_after} -1 _rest_of_file)
  set(_text "${_head}static const char* const rz_tolua_class_names[] = {${_names}NULL};\n\n${_body}")
  string(APPEND _text " tolua_endmodule(tolua_S);\n"
         " rz_tolua_finish_classes(tolua_S,rz_tolua_class_names);\n"
         " return 1;\n}\n${_rest_of_file}")
  # Methods carry their class's metatable, the generated user-type checks compare a
  # value's metatable with it before the full check, and a class's values look their
  # members up without the run time's detour through number keys (ToluaChecks.inc).
  string(REGEX REPLACE "\n( +)tolua_function\\(tolua_S," "\n\\1rz_tolua_method(tolua_S," _text "${_text}")
  string(REGEX REPLACE "\n( +)tolua_cclass\\(tolua_S," "\n\\1rz_tolua_cclass(tolua_S," _text "${_text}")
  string(REGEX REPLACE "([ (!])tolua_isusertype\\(tolua_S,([0-9]+,\"[^\"\n]*\",[01],&tolua_err\\))"
         "\\1rz_tolua_isusertype<__COUNTER__>(tolua_S,\\2" _text "${_text}")
  # Values the collector owns live inside their handles where their type allows it; the
  # module's allocation stays as the other branch (ToluaChecks.inc).
  string(REGEX REPLACE
         "\n( +)([^\n*]+)\\* tolua_ret = \\(([^\n*]+)\\*\\)  Mtolua_new\\(\\(([^()\n]+)\\)\\(([^;\n]*)\\)\\);\n +tolua_pushusertype\\(tolua_S,\\(void\\*\\)tolua_ret,(\"[^\"\n]+\")\\);\n +tolua_register_gc\\(tolua_S,lua_gettop\\(tolua_S\\)\\);\n"
         "\n\\1\\2* tolua_ret;\n\\1{ void* tolua_obj;\n\\1if (rz_tolua_value<\\4>{tolua_S,\\6,&tolua_obj}(\\5)) tolua_ret = (\\3*)tolua_obj; else {\n\\1 tolua_ret = (\\3*)  Mtolua_new((\\4)(\\5));\n\\1 tolua_pushusertype(tolua_S,(void*)tolua_ret,\\6);\n\\1 tolua_register_gc(tolua_S,lua_gettop(tolua_S));\n\\1}}\n"
         _text "${_text}")
  string(REGEX REPLACE
         "\n( +)void\\* tolua_obj = Mtolua_new\\(\\(([^()\n]+)\\)\\(tolua_ret\\)\\);\n +tolua_pushusertype\\(tolua_S,tolua_obj,(\"[^\"\n]+\")\\);\n +tolua_register_gc\\(tolua_S,lua_gettop\\(tolua_S\\)\\);\n"
         "\n\\1void* tolua_obj;\n\\1if (!rz_tolua_value<\\2>{tolua_S,\\3,&tolua_obj}(tolua_ret)) {\n\\1 tolua_obj = Mtolua_new((\\2)(tolua_ret));\n\\1 tolua_pushusertype(tolua_S,tolua_obj,\\3);\n\\1 tolua_register_gc(tolua_S,lua_gettop(tolua_S));\n\\1}\n"
         _text "${_text}")
  string(REGEX REPLACE "\n  Mtolua_delete\\(self\\);" "\n  if (!rz_tolua_drop_inline(tolua_S,self)) Mtolua_delete(self);"
         _text "${_text}")
  # The script may delete only what the module made for it (ToluaOwnership.inc): every
  # value made is recorded, delete refuses anything else with a Lua error, and a
  # collected value is forgotten. The fields taken from a deleted value die with it.
  string(REGEX REPLACE "Mtolua_new\\(([^\n;]*)\\);" "rz_tolua_own(tolua_S,Mtolua_new(\\1));" _text "${_text}")
  string(REGEX REPLACE "\n  if \\(!rz_tolua_drop_inline\\(tolua_S,self\\)\\) Mtolua_delete\\(self\\);"
         "\n  if (!rz_tolua_drop_inline(tolua_S,self)) {\n   if (!rz_tolua_disown(tolua_S,self)) return rz_tolua_not_owned(tolua_S);\n   rz_tolua_forget_fields(tolua_S,1);\n   Mtolua_delete(self);\n  } else rz_tolua_forget_fields(tolua_S,1);"
         _text "${_text}")
  string(REGEX REPLACE "(\nstatic int tolua_collect_[A-Za-z0-9_]+ \\(lua_State\\* tolua_S\\)\n{\n [^\n]*\n)"
         "\\1\trz_tolua_disown(tolua_S,self);\n" _text "${_text}")
  # A value argument refuses a handle whose value is gone (the struct of a dead object, a
  # deleted value) as it refuses nil, instead of reading through it (ToluaChecks.inc).
  string(REPLACE "tolua_isvaluenil(tolua_S," "rz_tolua_isvaluenil(tolua_S," _text "${_text}")
  string(REGEX REPLACE "([ (!])tolua_isusertable\\(tolua_S,([0-9]+,\"[^\"\n]*\",[01],&tolua_err\\))"
         "\\1rz_tolua_isusertable<__COUNTER__>(tolua_S,\\2" _text "${_text}")
  # Number arguments and the end of the arguments are checked in one call where the
  # answer is plain (ToluaChecks.inc).
  string(REGEX REPLACE "([ (!])tolua_isnumber\\(tolua_S," "\\1rz_tolua_isnumber(tolua_S," _text "${_text}")
  string(REGEX REPLACE "([ (!])tolua_isnoobj\\(tolua_S," "\\1rz_tolua_isnoobj(tolua_S," _text "${_text}")
  # A user-type argument's pointer is read from its box without the run time's detour
  # (ToluaChecks.inc).
  string(REGEX REPLACE "([ (])tolua_tousertype\\(tolua_S,([0-9]+),0\\)" "\\1rz_tolua_tousertype(tolua_S,\\2)"
         _text "${_text}")
  # An overload that hands a failed match on to the next one (its error is never shown)
  # checks its arguments before self: an argument of another kind (two numbers given to
  # the point overload) fails at once, without the self check the next overload repeats.
  string(REGEX REPLACE
         "\n{\n tolua_Error tolua_err;\n if \\(\n     (!rz_tolua_isuser(type|table)<__COUNTER__>\\(tolua_S,1,\"[^\"\n]*\",[01],&tolua_err\\)) \\|\\|\n((     [^\n]* \\|\\|\n)*)(     [^\n]*)\n \\)\n  goto tolua_lerror;"
         "\n{\n tolua_Error tolua_err;\n if (\n\\3\\5 ||\n     \\1\n )\n  goto tolua_lerror;"
         _text "${_text}")
  if(RZ_TYPES OR RZ_ORDER)
    string(REGEX MATCH "( tolua_usertype\\(tolua_S,\"[^\"\n]*\"\\);\n)+" _block "${_text}")
    set(_rest "${_block}")
    set(_ordered "")
    string(REPLACE "|" ";" _types "${RZ_TYPES}${RZ_ORDER}")
    foreach(_type IN LISTS _types)
      set(_line " tolua_usertype(tolua_S,\"${_type}\");\n")
      string(FIND "${_rest}" "${_line}" _at)
      if(_at EQUAL -1)
        if(RZ_ORDER)
          continue()
        endif()
        message(FATAL_ERROR "${RZ_PKG}: TYPES names \"${_type}\", which the binding does not register")
      endif()
      string(REPLACE "${_line}" "" _rest "${_rest}")
      string(APPEND _ordered "${_line}")
    endforeach()
    if(RZ_ORDER AND NOT _rest STREQUAL "")
      message(FATAL_ERROR "${RZ_PKG}: ORDER leaves out types the binding registers:\n${_rest}")
    endif()
    string(REPLACE "${_block}" "${_ordered}${_rest}" _text "${_text}")
  endif()
  file(READ "${RZ_NUMBERS}" _numbers)
  file(READ "${RZ_CLASS_TABLES}" _class_tables)
  file(READ "${RZ_CHECKS}" _checks)
  file(READ "${RZ_OWNERSHIP}" _ownership)
  string(REPLACE "#include \"tolua++.h\"\n"
         "#include \"tolua++.h\"\n${_numbers}${_class_tables}${_checks}${_ownership}" _text "${_text}")
  set(_banner "// Generated from ${RZ_PKG} by tolua++5.1 at build time; do not edit.\n")
  if(RZ_UNITS)
    _rz_tolua_split_units()
  endif()
  file(WRITE "${RZ_OUT}.tmp" "${_banner}${_text}")
  file(RENAME "${RZ_OUT}.tmp" "${RZ_OUT}")
  return()
endif()

include_guard(GLOBAL)
find_program(TOLUA_EXECUTABLE NAMES tolua++5.1 REQUIRED)
find_library(TOLUA_LIBRARY NAMES tolua++5.1 REQUIRED)
# Cached: the file is included once, and the function is called from other directories.
set(RZ_TOLUA_BINDING_SCRIPT ${CMAKE_CURRENT_LIST_FILE} CACHE INTERNAL "")
set(RZ_TOLUA_NUMBERS ${CMAKE_CURRENT_LIST_DIR}/ToluaNumbers.inc CACHE INTERNAL "")
set(RZ_TOLUA_CHECKS ${CMAKE_CURRENT_LIST_DIR}/ToluaChecks.inc CACHE INTERNAL "")
set(RZ_TOLUA_CLASS_TABLES ${CMAKE_CURRENT_LIST_DIR}/ToluaClassTables.inc CACHE INTERNAL "")
set(RZ_TOLUA_OWNERSHIP ${CMAKE_CURRENT_LIST_DIR}/ToluaOwnership.inc CACHE INTERNAL "")

function(rz_tolua_binding)
  cmake_parse_arguments(TB "" "TARGET;PKG;NAME;OUTPUT;HOOK;NUMBERS;UNITS" "DEPENDS;TYPES;ORDER" ${ARGN})
  if(NOT TB_TARGET OR NOT TB_PKG)
    message(FATAL_ERROR "rz_tolua_binding needs TARGET and PKG")
  endif()
  get_filename_component(_pkg "${TB_PKG}" ABSOLUTE)
  get_filename_component(_pkg_dir "${_pkg}" DIRECTORY)
  get_filename_component(_base "${_pkg}" NAME_WE)
  if(NOT TB_NAME)
    set(TB_NAME ${_base})
  endif()
  if(NOT TB_OUTPUT)
    set(TB_OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${_base}Binding.cpp)
  endif()
  file(RELATIVE_PATH _pkg_rel ${CMAKE_SOURCE_DIR} ${_pkg})

  set(_numbers ${RZ_TOLUA_NUMBERS})
  if(TB_NUMBERS)
    get_filename_component(_numbers "${TB_NUMBERS}" ABSOLUTE)
  endif()
  set(_hook_args "")
  set(_deps ${_pkg} ${TB_DEPENDS} ${RZ_TOLUA_BINDING_SCRIPT} ${_numbers} ${RZ_TOLUA_CHECKS}
            ${RZ_TOLUA_CLASS_TABLES} ${RZ_TOLUA_OWNERSHIP})
  if(TB_HOOK)
    get_filename_component(_hook "${TB_HOOK}" ABSOLUTE)
    set(_hook_args -L ${_hook})
    list(APPEND _deps ${_hook})
  endif()

  # Type names hold "::", "<", "," and spaces but never "|": the list travels joined by it.
  string(JOIN "|" _types ${TB_TYPES})
  string(JOIN "|" _order ${TB_ORDER})

  set(_outputs ${TB_OUTPUT})
  if(TB_UNITS)
    get_filename_component(_out_dir "${TB_OUTPUT}" DIRECTORY)
    get_filename_component(_out_name "${TB_OUTPUT}" NAME_WE)
    get_filename_component(_out_ext "${TB_OUTPUT}" EXT)
    foreach(_i RANGE 1 ${TB_UNITS})
      list(APPEND _outputs ${_out_dir}/${_out_name}Functions${_i}${_out_ext})
    endforeach()
  endif()

  set(_raw ${TB_OUTPUT}.raw)
  add_custom_command(
    OUTPUT ${_outputs}
    COMMAND ${TOLUA_EXECUTABLE} -n ${TB_NAME} ${_hook_args} -o ${_raw} ${_pkg}
    COMMAND ${CMAKE_COMMAND} -DRZ_RAW=${_raw} -DRZ_OUT=${TB_OUTPUT} -DRZ_PKG=${_pkg_rel}
            -DRZ_NUMBERS=${_numbers} -DRZ_CHECKS=${RZ_TOLUA_CHECKS} -DRZ_CLASS_TABLES=${RZ_TOLUA_CLASS_TABLES}
            -DRZ_OWNERSHIP=${RZ_TOLUA_OWNERSHIP}
            -DRZ_NAME=${TB_NAME} "-DRZ_TYPES=${_types}" "-DRZ_ORDER=${_order}" -DRZ_UNITS=${TB_UNITS}
            -P ${RZ_TOLUA_BINDING_SCRIPT}
    COMMAND ${CMAKE_COMMAND} -E remove ${_raw}
    DEPENDS ${_deps}
    WORKING_DIRECTORY ${_pkg_dir}
    COMMENT "tolua++: ${_pkg_rel} -> tolua_${TB_NAME}_open"
    VERBATIM)

  target_sources(${TB_TARGET} PRIVATE ${_outputs})
  # Generated code is the generator's own style: keep its warnings out of the build log.
  # Its units are large already and compile in parallel, each on its own.
  set_source_files_properties(${_outputs} TARGET_DIRECTORY ${TB_TARGET}
                              PROPERTIES GENERATED TRUE COMPILE_OPTIONS "-w" SKIP_UNITY_BUILD_INCLUSION ON)
  target_link_libraries(${TB_TARGET} PUBLIC ${TOLUA_LIBRARY} PkgConfig::LUA51)
endfunction()

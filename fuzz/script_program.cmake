# Script programs across frames: byte strings interpreted as programs of binding calls
# by script_program.lua, run on a headless director; one target per mode: the calls a
# game makes (script_calls) and what a script does to an object's life (script_life).
# A program takes a second or more: CTest runs the seed programs and a few mutations
# of them from a fixed seed.
set(RZ_FUZZ_ARGS_script_calls -seed=1 -runs=4 -max_len=2048)
set(RZ_FUZZ_ARGS_script_life -seed=1 -runs=4 -max_len=2048)
rz_add_fuzzer(script_calls ${CMAKE_CURRENT_LIST_DIR}/fuzz_script_program.cpp e2d rozbindings)
rz_add_fuzzer(script_life ${CMAKE_CURRENT_LIST_DIR}/fuzz_script_program.cpp e2d rozbindings)
foreach(mode calls life)
  target_compile_definitions(script_${mode} PRIVATE RZ_SCRIPT_MODE="${mode}" RZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endforeach()

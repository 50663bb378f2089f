# Table views: a 10,000-row list flung for 600 frames, served by a C++ data source
# and from Lua through the script glue, against the same visible rows in a plain
# container moved by the same arithmetic and refilled by hand.
rz_add_bench(bench_tableview SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_tableview.cpp LIBS rozbindings)

# Paging table view: 10,000 rows served through the proxy by one Lua hook, scrolled
# for 600 frames, against a container of the same visible cells moved and refilled
# by hand.
rz_add_bench(bench_paging SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_paging.cpp LIBS rozbindings)

// The sanitizers' defaults of the client's sanitizer build, the same as its tests run
// with, so that a run by hand, under the soak script and under CTest behaves alike.
// The environment's ASAN_OPTIONS and UBSAN_OPTIONS still override them.
//
// intercept_tls_get_addr=0: the sanitizer's guess at the size of a dynamically loaded
// library's thread-local block (read from the heap chunk glibc allocated it in) can be
// wild, and the leak check at exit then crashes reading it.

extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0";
}

extern "C" __attribute__((visibility("default"), used)) const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}

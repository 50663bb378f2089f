// Carrier of the precompiled test header: the test executables reuse what it compiles.

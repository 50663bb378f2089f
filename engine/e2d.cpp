// Engine build identity: the one symbol every build of e2d has.
extern const char* const g_szE2dVersion = "e2d 2.1";

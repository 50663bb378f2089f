// Framework build identity: the one symbol every build of vxframework has.
extern const char* const g_szVxFrameworkName = "VxMobile";

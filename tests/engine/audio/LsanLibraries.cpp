// libvorbis keeps its stream info when libsndfile gives up on a damaged Ogg file;
// that leak is the library's, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:vorbis_info_init\n"; }

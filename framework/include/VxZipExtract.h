// The zip extractor: a command-line style entry that lists an archive or unpacks it
// into a directory. Messages go to the standard output; refused entries to the log.
#pragma once

// Result codes beside 0 (success) and the archive library's negative codes.
enum {
    VXZIP_OK = 0,
    VXZIP_BAD_ARGS = 1,      // no archive, archive not opened, bad destination, or the named entry failed
    VXZIP_NOT_FOUND = 2,     // the single named entry is not in the archive
    VXZIP_REFUSED = 3,       // the rest extracted, but unsafe entry names were refused
    VXZIP_TOO_LARGE = 4,     // the archive expands beyond the byte limit (the entry is removed)
    VXZIP_PARTIAL = 5,       // the rest extracted, but entries that could not be written were skipped
    VXZIP_WRITE_ERROR = -1,  // a short write
    VXZIP_NO_MEMORY = -104   // the copy buffer could not be allocated
};

// Options: -o overwrite, -d DIR destination, -e no paths, -l/-v list, -p PASSWORD.
// Without -o an existing file is kept (standard input is never read). Entries are
// written beneath the destination without following a symbolic link at any level;
// absolute names and ".." components are refused. A failure to read the archive's
// directory ends the call with the library's code. The single named entry answers
// VXZIP_REFUSED for a refused name and VXZIP_BAD_ARGS when it could not be written.
// argv[0] is the program name and is ignored.
int VxZipExtract(int argc, const char* const argv[]);

// Setting: the most bytes one call may write, all entries together (guards against
// archives that expand without end). Default kVxZipMaxTotalBytesDefault.
const unsigned long long kVxZipMaxTotalBytesDefault = 2ULL << 30;
void VxZipSetMaxTotalBytes(unsigned long long uMax);

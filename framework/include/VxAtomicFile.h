// Whole-file writes that never leave a half-written file: the bytes go to a temporary
// file beside the target, which then replaces the target in one rename.
#pragma once
#include <cstddef>

// Writes uSize bytes as the whole content of szPath. An existing file keeps its
// permission bits; a new one gets 0666 less the umask. False (logged, the target left
// as it was) when any step fails.
bool VxWriteFileAtomic(const char* szPath, const void* pData, size_t uSize);

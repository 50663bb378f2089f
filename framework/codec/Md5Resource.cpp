// Digest of a file read through the resource packages.
//
// NOT YET CONNECTED: the resource-package reader lands separately. Until then every
// resource reads as missing, which digests as empty input (the rule for a missing
// resource). To connect it, read the file with CVxFilePack::Read(strPath, bytes, 0)
// and Update() with the bytes.
#include "CMd5.h"

bool CMd5::DigestResource(const StringT<char>& strPath) {
    (void)strPath;
    return false;
}

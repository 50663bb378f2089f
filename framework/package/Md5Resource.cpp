// Digest of a file read through the resource packages (patch and resource
// directories first, then the package).
#include <vector>

#include "CMd5.h"
#include "VxPackages.h"

bool CMd5::DigestResource(const StringT<char>& strPath) {
    std::vector<char> vecBytes;
    if (!CVxFilePack::Read(strPath, vecBytes, 0)) return false;
    Update(vecBytes.data(), vecBytes.size());
    return true;
}

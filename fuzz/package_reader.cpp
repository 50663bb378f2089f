// Fuzz target: a package file made of fuzzed bytes is opened and every usable
// entry is read whole and at its tail, plus a few lookups by path.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>

#include "IVxMemery.h"
#include "VxPackages.h"
#include "package/CVxPackage.h"

namespace {

std::string s_strDir;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    IVxMemery::CreateInstance("fuzz");
    // A memory file system when there is one: rewriting a file on disk costs milliseconds.
    char shm[] = "/dev/shm/rz-fuzz-pack-XXXXXX";
    char tmp[] = "/tmp/rz-fuzz-pack-XXXXXX";
    s_strDir = mkdtemp(shm) ? shm : mkdtemp(tmp) ? tmp : "/tmp";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string strFile = s_strDir + "/f.pak";
    FILE* fp = fopen(strFile.c_str(), "wb");
    if (!fp) return 0;
    fwrite(data, 1, size, fp);
    fclose(fp);

    CVxPackage package;
    if (package.Open(s_strDir.c_str(), "f.pak") != 0) return 0;
    std::vector<unsigned char> buf;
    for (size_t i = 0; i < package.GetEntryCount(); ++i) {
        const CFileBlockInfo* pBlock = package.GetEntry(i);
        if (!package.BlockFits(pBlock)) {  // damaged: its reads fail without touching the buffer
            unsigned char c;
            if (pBlock->uSize && package.ReadBlock(pBlock, &c, 1, 0) != VXR_READ_FAILED) abort();
            continue;
        }
        buf.assign((size_t)pBlock->uSize + 1, 0);
        package.ReadBlock(pBlock, buf.data(), pBlock->uSize, 0);
        if (pBlock->uSize) package.ReadBlock(pBlock, buf.data(), 1, pBlock->uSize - 1);
        package.ReadBlock(pBlock, buf.data(), 1, pBlock->uSize);  // one past the end: refused
    }
    unsigned uSize = 0;
    for (const char* szPath : {"script/main.lua", "ini/font.ini", "", "a"}) {
        const CFileBlockInfo* pBlock = package.GetBlockInfo(szPath);
        if (pBlock && package.BlockFits(pBlock) && package.Find(szPath, &uSize)) {
            buf.assign(uSize + 1, 0);
            package.Read(szPath, buf.data(), uSize);
        }
    }
    return 0;
}

// rzpack: builds resource packages and bundles, and lists a package's index.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>
#include "CPackBuilder.h"

namespace {

int Usage() {
    fprintf(stderr,
            "usage: rzpack [--hash-key B,C,D,MASK,TAIL0,TAIL1] COMMAND ...\n"
            "  pack OUT.pak DIR [PREFIX]   package every file under DIR as PREFIX/<relative path>\n"
            "                              (PREFIX defaults to the name of DIR; \"\" for none)\n"
            "  bundle SRC OUT [--ext .pak] [--loose NAME]...\n"
            "                              one package per top-level directory of SRC, loose\n"
            "                              copies of top-level files, and OUT/ini/data.ini\n"
            "  list PACKAGE                header and index: hash, offset, size, fourth word\n");
    return 2;
}

bool ParseHashKey(const char* szText, VX_PACK_HASH_KEY& key) {
    uint32_t* fields[6] = { &key.uSeedB, &key.uSeedC, &key.uSeedD, &key.uMask, &key.uTail0, &key.uTail1 };
    const char* p = szText;
    for (int i = 0; i < 6; ++i) {
        char* end = nullptr;
        unsigned long v = strtoul(p, &end, 16);
        if (end == p || v > 0xFFFFFFFFul || (i < 5 ? *end != ',' : *end != '\0')) return false;
        *fields[i] = (uint32_t)v;
        p = end + 1;
    }
    return true;
}

std::string LastComponent(std::string strDir) {
    while (strDir.size() > 1 && strDir.back() == '/') strDir.pop_back();
    size_t slash = strDir.rfind('/');
    return slash == std::string::npos ? strDir : strDir.substr(slash + 1);
}

int Pack(int argc, char** argv) {
    if (argc < 2 || argc > 3) return Usage();
    std::string strPrefix = argc == 3 ? argv[2] : LastComponent(argv[1]);
    CPackBuilder builder;
    std::string strError;
    if (!builder.AddTree(argv[1], strPrefix, &strError) || !builder.Write(argv[0], &strError)) {
        fprintf(stderr, "rzpack: %s\n", strError.c_str());
        return 1;
    }
    printf("%s: %zu entries\n", argv[0], builder.GetCount());
    return 0;
}

int Bundle(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string strExt = ".pak";
    std::vector<std::string> vecLoose;
    for (int i = 2; i < argc; ++i) {
        if (i + 1 < argc && strcmp(argv[i], "--ext") == 0) strExt = argv[++i];
        else if (i + 1 < argc && strcmp(argv[i], "--loose") == 0) vecLoose.push_back(argv[++i]);
        else return Usage();
    }
    std::vector<std::string> vecPackages;
    std::string strError;
    if (!BuildBundle(argv[0], argv[1], strExt, vecLoose, &vecPackages, &strError)) {
        fprintf(stderr, "rzpack: %s\n", strError.c_str());
        return 1;
    }
    for (const std::string& strName : vecPackages) printf("%s\n", strName.c_str());
    return 0;
}

int List(int argc, char** argv) {
    if (argc != 1) return Usage();
    CPackHeader header;
    std::vector<CFileBlockInfo> vecEntries;
    uint64_t uFileSize = 0;
    std::string strError;
    if (!ReadPackageIndex(argv[0], header, vecEntries, uFileSize, &strError)) {
        fprintf(stderr, "rzpack: %s: %s\n", argv[0], strError.c_str());
        return 1;
    }
    printf("word0 %08x  entries %u  index at %u  file %llu bytes\n", header.uWord0, header.uCount,
           header.uIndexOffset, (unsigned long long)uFileSize);
    printf("%-8s  %10s  %10s  %-8s\n", "hash", "offset", "size", "word3");
    int nBad = 0;
    for (const CFileBlockInfo& e : vecEntries) {
        bool bFits = VxBlockFits(e, uFileSize);
        nBad += bFits ? 0 : 1;
        printf("%08x  %10u  %10u  %08x%s\n", e.uHash, e.uOffset, e.uSize, e.uExtra, bFits ? "" : "  PAST END");
    }
    return nBad ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    int i = 1;
    if (i + 1 < argc && strcmp(argv[i], "--hash-key") == 0) {
        VX_PACK_HASH_KEY key;
        if (!ParseHashKey(argv[i + 1], key)) return Usage();
        VxSetPackHashKey(&key);
        i += 2;
    }
    if (i >= argc) return Usage();
    std::string strCommand = argv[i];
    if (strCommand == "pack") return Pack(argc - i - 1, argv + i + 1);
    if (strCommand == "bundle") return Bundle(argc - i - 1, argv + i + 1);
    if (strCommand == "list") return List(argc - i - 1, argv + i + 1);
    return Usage();
}

// rzpack: builds resource packages and bundles, and lists a package's index.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "CPackBuilder.h"
#include "ToolCli.h"
#include "ToolFile.h"

namespace {

const char kTool[] = "rzpack";
const char kUsage[] =
    "usage: rzpack [--hash-key B,C,D,MASK,TAIL0,TAIL1] COMMAND ...\n"
    "       rzpack --help\n"
    "commands:\n"
    "  pack OUT.pak DIR [PREFIX]   package every file under DIR as PREFIX/<relative path>\n"
    "                              (PREFIX defaults to the name of DIR; \"\" for none)\n"
    "  bundle SRC OUT [--ext .pak] [--loose NAME]...\n"
    "                              one package per top-level directory of SRC, copies of\n"
    "                              its top-level files and of each loose NAME, and\n"
    "                              OUT/ini/data.ini listing the packages\n"
    "  list PACKAGE                header and index: hash, offset, size, fourth word\n"
    "options:\n"
    "  --hash-key B,C,D,MASK,TAIL0,TAIL1\n"
    "                              the six hexadecimal words of the name hash key\n"
    "Outputs appear only when complete. Exit status: 0 done, 1 failed, 2 wrong command line.\n";

int UsageError(const std::string& strWhat) { return ToolUsageError(kTool, kUsage, strWhat); }

bool ParseHashKey(const char* szText, VX_PACK_HASH_KEY& key) {
    uint32_t* fields[6] = {&key.uSeedB, &key.uSeedC, &key.uSeedD, &key.uMask, &key.uTail0, &key.uTail1};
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
    if (argc < 2 || argc > 3) return UsageError("pack takes OUT.pak DIR [PREFIX]");
    std::string strPrefix = argc == 3 ? argv[2] : LastComponent(argv[1]);
    CPackBuilder builder;
    std::string strError;
    if (!builder.AddTree(argv[1], strPrefix, &strError) || !builder.Write(argv[0], &strError))
        return ToolFailure(kTool, strError);
    printf("%s: %zu entries\n", argv[0], builder.GetCount());
    return 0;
}

int Bundle(int argc, char** argv) {
    std::vector<const char*> vecArgs;
    std::string strExt = ".pak";
    std::vector<std::string> vecLoose;
    for (int i = 0; i < argc; ++i) {
        const bool bExt = strcmp(argv[i], "--ext") == 0, bLoose = strcmp(argv[i], "--loose") == 0;
        if ((bExt || bLoose) && i + 1 >= argc) return UsageError(std::string("bundle: ") + argv[i] + " needs a value");
        if (bExt) strExt = argv[++i];
        else if (bLoose) vecLoose.push_back(argv[++i]);
        else if (argv[i][0] == '-') return UsageError(std::string("bundle: unknown option '") + argv[i] + "'");
        else vecArgs.push_back(argv[i]);
    }
    if (vecArgs.size() != 2) return UsageError("bundle takes SRC OUT");
    std::vector<std::string> vecPackages;
    std::string strError;
    if (!BuildBundle(vecArgs[0], vecArgs[1], strExt, vecLoose, &vecPackages, &strError))
        return ToolFailure(kTool, strError);
    for (const std::string& strName : vecPackages) printf("%s\n", strName.c_str());
    return 0;
}

int List(int argc, char** argv) {
    if (argc != 1) return UsageError("list takes one PACKAGE");
    CPackHeader header;
    std::vector<CFileBlockInfo> vecEntries;
    uint64_t uFileSize = 0;
    std::string strError;
    if (!ReadPackageIndex(argv[0], header, vecEntries, uFileSize, &strError)) return ToolFailure(kTool, strError);
    printf("word0 %08x  entries %u  index at %u  file %llu bytes\n", header.uWord0, header.uCount, header.uIndexOffset,
           (unsigned long long)uFileSize);
    printf("%-8s  %10s  %10s  %-8s\n", "hash", "offset", "size", "word3");
    int nBad = 0;
    for (const CFileBlockInfo& e : vecEntries) {
        bool bFits = VxBlockFits(e, uFileSize);
        nBad += bFits ? 0 : 1;
        printf("%08x  %10u  %10u  %08x%s\n", e.uHash, e.uOffset, e.uSize, e.uExtra, bFits ? "" : "  PAST END");
    }
    if (nBad) fprintf(stderr, "%s: %s: %d entries reach past the end of the file\n", kTool, argv[0], nBad);
    return nBad ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (ToolWantsHelp(argc, argv)) return ToolHelp(kUsage);
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        if (strcmp(argv[i], "--hash-key") != 0) return UsageError(std::string("unknown option '") + argv[i] + "'");
        if (i + 1 >= argc) return UsageError("--hash-key needs a value");
        VX_PACK_HASH_KEY key;
        if (!ParseHashKey(argv[i + 1], key))
            return UsageError("bad --hash-key '" + ToolPrintable(argv[i + 1]) + "' (want six hexadecimal words)");
        VxSetPackHashKey(&key);
        ++i;
    }
    if (i >= argc) return UsageError("no command given");
    const std::string strCommand = argv[i];
    if (strCommand == "pack") return Pack(argc - i - 1, argv + i + 1);
    if (strCommand == "bundle") return Bundle(argc - i - 1, argv + i + 1);
    if (strCommand == "list") return List(argc - i - 1, argv + i + 1);
    return UsageError("unknown command '" + ToolPrintable(strCommand) + "'");
}

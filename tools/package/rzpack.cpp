// rzpack: builds resource packages and bundles, and lists a package's index.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <filesystem>
#include <map>

#include "CPackBuilder.h"
#include "ToolCli.h"
#include "ToolFile.h"

namespace {

// Prefix of every message this tool prints on standard error.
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
    "  list PACKAGE [NAMES]        header and index: hash, offset, size, fourth word;\n"
    "                              with NAMES, each entry's name beside its hash: NAMES\n"
    "                              is the folder the package was made from (its names\n"
    "                              are FOLDER/<relative path>, as pack makes them) or a\n"
    "                              file of resource paths, one a line\n"
    "options:\n"
    "  --hash-key B,C,D,MASK,TAIL0,TAIL1\n"
    "                              the six hexadecimal words of the name hash key\n"
    "Outputs appear only when complete. Exit status: 0 done, 1 failed, 2 wrong command line.\n";

int UsageError(const std::string& strWhat) { return ToolUsageError(kTool, strWhat); }

// Expects six hexadecimal words in the order B, C, D, MASK, TAIL0, TAIL1, each followed by one
// comma except the last, which must end the text. An empty field is refused because end equals p,
// and a value above 32 bits is refused. Example: "1,2,3,ff,0" fails on its fifth word, which ends
// the text instead of a comma. On failure some fields may already be set, but the caller uses the
// key only on success.
bool ParseHashKey(const char* szText, VX_PACK_HASH_KEY& key) {
    uint32_t* fields[6] = {&key.uSeedB, &key.uSeedC, &key.uSeedD, &key.uMask, &key.uTail0, &key.uTail1};
    const char* p = szText;
    for (int i = 0; i < 6; ++i) {
        char* end = nullptr;
        unsigned long v = strtoul(p, &end, 16);
        if (end == p || v > 0xFFFFFFFFul || (i < 5 ? *end != ',' : *end != '\0')) return false;
        *fields[i] = (uint32_t)v;
        // Steps over the comma. After the last word this points past the terminator, but the loop
        // has ended.
        p = end + 1;
    }
    return true;
}

// Trailing slashes are stripped, except that a lone "/" is kept. Examples: "res/img/" gives "img",
// "res" gives "res", and "/" gives an empty name.
std::string LastComponent(std::string strDir) {
    while (strDir.size() > 1 && strDir.back() == '/') strDir.pop_back();
    size_t slash = strDir.rfind('/');
    return slash == std::string::npos ? strDir : strDir.substr(slash + 1);
}

// argv starts after the command word: argv[0] is OUT and argv[1] is DIR. An explicit empty PREFIX
// produces unprefixed names. The count is printed only after the package has been committed.
int Pack(int argc, char** argv) {
    if (argc < 2 || argc > 3) return UsageError("pack takes OUT.pak DIR [PREFIX]");
    std::string strPrefix = argc == 3 ? argv[2] : LastComponent(argv[1]);
    CPackBuilder builder;
    std::string strError;
    if (!builder.AddTree(argv[1], strPrefix, &strError) || !builder.Write(argv[0], &strError))
        return ToolFailure(kTool, strError);
    printf("%s: %zu %s\n", argv[0], builder.GetCount(), builder.GetCount() == 1 ? "entry" : "entries");
    return 0;
}

// Options may appear anywhere among the two positional arguments. --ext and --loose each consume
// the next argument, and --loose may be repeated; any other argument starting with '-' is refused.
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
    // The names come from BuildBundle and are printed only when the bundle was built.
    for (const std::string& strName : vecPackages) printf("%s\n", strName.c_str());
    return 0;
}

// The resource paths NAMES stands for, by hash: a package's source folder (its files as
// FOLDER/<relative path>) or a file of paths, one a line.
bool ReadNames(const std::string& strNames, std::map<uint32_t, std::string>& mapNames, std::string& strError) {
    namespace fs = std::filesystem;
    // In folder mode the names are rebuilt as pack's default prefix makes them (the folder's last
    // component, "/", then the relative path), so they match only a package made with that prefix.
    // emplace keeps the first path for a hash. In file mode, lines split on '\n', a trailing '\r'
    // is dropped, empty lines are skipped, and the last line needs no newline.
    std::error_code ec;
    if (fs::is_directory(strNames, ec)) {
        const std::string strPrefix = LastComponent(strNames);
        for (fs::recursive_directory_iterator it(strNames, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            const std::string strPath = strPrefix + "/" + it->path().lexically_relative(strNames).generic_string();
            mapNames.emplace(HashPath(strPath.c_str()), strPath);
        }
        if (ec) strError = "cannot read the folder " + strNames + ": " + ec.message();
        return !ec;
    }
    std::string strText;
    if (!ToolReadFile(strNames, strText, &strError)) return false;
    size_t uStart = 0;
    while (uStart < strText.size()) {
        size_t uEnd = strText.find('\n', uStart);
        if (uEnd == std::string::npos) uEnd = strText.size();
        std::string strPath = strText.substr(uStart, uEnd - uStart);
        if (!strPath.empty() && strPath.back() == '\r') strPath.pop_back();
        if (!strPath.empty()) mapNames.emplace(HashPath(strPath.c_str()), strPath);
        // Past the last newline uStart reaches the text size, which ends the loop.
        uStart = uEnd + 1;
    }
    return true;
}

// The package is read before NAMES, so a bad package is the error reported first. Entries are
// printed in file order; a hash with no known name shows "?", and names pass through ToolPrintable
// cut at 256 bytes. Every entry is printed even when some do not fit, and the exit status is 1 if
// any entry reaches past the end of the file.
int List(int argc, char** argv) {
    if (argc < 1 || argc > 2) return UsageError("list takes PACKAGE [NAMES]");
    CPackHeader header;
    std::vector<CFileBlockInfo> vecEntries;
    uint64_t uFileSize = 0;
    std::string strError;
    if (!ReadPackageIndex(argv[0], header, vecEntries, uFileSize, &strError)) return ToolFailure(kTool, strError);
    std::map<uint32_t, std::string> mapNames;
    if (argc == 2 && !ReadNames(argv[1], mapNames, strError)) return ToolFailure(kTool, strError);
    printf("magic %08x  entries %u  index at byte %u  file %llu bytes\n", header.uWord0, header.uCount,
           header.uIndexOffset, (unsigned long long)uFileSize);
    printf("%-8s  %10s  %10s  %-8s%s\n", "hash", "offset", "size", "word 3", argc == 2 ? "  name" : "");
    int nBad = 0;
    for (const CFileBlockInfo& e : vecEntries) {
        bool bFits = VxBlockFits(e, uFileSize);
        nBad += bFits ? 0 : 1;
        std::string strName;
        if (argc == 2) {
            const auto it = mapNames.find(e.uHash);
            strName = "  " + (it != mapNames.end() ? ToolPrintable(it->second, 256) : std::string("?"));
        }
        printf("%08x  %10u  %10u  %08x%s%s\n", e.uHash, e.uOffset, e.uSize, e.uExtra, strName.c_str(),
               bFits ? "" : "  PAST END");
    }
    if (nBad)
        fprintf(stderr, "%s: %s: %d %s past the end of the file\n", kTool, argv[0], nBad,
                nBad == 1 ? "entry reaches" : "entries reach");
    return nBad ? 1 : 0;
}

}  // namespace

// Help is checked across all arguments first, so "--help" anywhere prints the usage. The only
// option, --hash-key, must precede the command, and its key is set before the command runs. Each
// command receives argc and argv shifted past its own name.
int main(int argc, char** argv) {
    if (ToolWantsHelp(argc, argv)) return ToolHelp(kUsage);
    int i = 1;
    // Each option takes its value: two arguments a step.
    for (; i < argc && argv[i][0] == '-'; i += 2) {
        if (strcmp(argv[i], "--hash-key") != 0) return UsageError(std::string("unknown option '") + argv[i] + "'");
        if (i + 1 >= argc) return UsageError("--hash-key needs a value");
        VX_PACK_HASH_KEY key;
        if (!ParseHashKey(argv[i + 1], key))
            return UsageError("bad --hash-key '" + ToolPrintable(argv[i + 1]) + "' (want six hexadecimal words)");
        VxSetPackHashKey(&key);
    }
    if (i >= argc) return UsageError("no command given");
    const std::string strCommand = argv[i];
    if (strCommand == "pack") return Pack(argc - i - 1, argv + i + 1);
    if (strCommand == "bundle") return Bundle(argc - i - 1, argv + i + 1);
    if (strCommand == "list") return List(argc - i - 1, argv + i + 1);
    return UsageError("unknown command '" + ToolPrintable(strCommand) + "'");
}

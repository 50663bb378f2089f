// rztabledb: writes a ".sql" table file from a tab-separated text table.
//   rztabledb [--sort] IN.txt OUT.sql
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "CTableBuilder.h"

int main(int argc, char** argv) {
    bool bSort = false;
    int nArg = 1;
    if (nArg < argc && std::strcmp(argv[nArg], "--sort") == 0) {
        bSort = true;
        ++nArg;
    }
    if (argc - nArg != 2) {
        std::fprintf(stderr,
                     "usage: rztabledb [--sort] IN.txt OUT.sql\n"
                     "  IN.txt: first line TYPE:name columns separated by tabs, then one record per line\n"
                     "  --sort: order records by the first field (needed for key lookups)\n");
        return 2;
    }
    std::ifstream in(argv[nArg], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "rztabledb: cannot read %s\n", argv[nArg]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    CTableBuilder builder;
    std::string strError;
    if (!builder.ParseText(text.str(), &strError)) {
        std::fprintf(stderr, "rztabledb: %s: %s\n", argv[nArg], strError.c_str());
        return 1;
    }
    if (bSort) builder.SortByKey();
    if (!builder.Write(argv[nArg + 1], &strError)) {
        std::fprintf(stderr, "rztabledb: %s\n", strError.c_str());
        return 1;
    }
    std::printf("%s: %zu records of %u bytes\n", argv[nArg + 1], builder.GetRecordCount(), builder.GetRecordSize());
    return 0;
}

// rztabledb: writes a ".sql" table file from a tab-separated text table.
//   rztabledb [--sort] IN.txt OUT.sql
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "CTableBuilder.h"
#include "ToolCli.h"
#include "ToolFile.h"

namespace {

// Prefix for the ToolUsageError and ToolFailure messages.
const char kTool[] = "rztabledb";

// Text handed to ToolHelp; it restates ParseText's rules and the type names of s_szTypeNames, so
// it must follow changes there.
const char kUsage[] =
    "usage: rztabledb [--sort] IN.txt OUT.sql\n"
    "       rztabledb --help\n"
    "Writes the table file OUT.sql from the tab-separated text table IN.txt.\n"
    "  IN.txt   first line: the columns, TYPE:name separated by tabs; then one record\n"
    "           per line, one cell per column; empty lines and lines starting with '#'\n"
    "           are skipped\n"
    "  --sort   order the records by the first column (needed for key lookups); a key\n"
    "           seen twice is refused\n"
    "column types:\n"
    "  CHAR UCHAR SHORT USHORT INT UINT INT64 UINT64\n"
    "           decimal integers within the type's range (UCHAR 0 to 255, INT\n"
    "           -2147483648 to 2147483647, ...)\n"
    "  FLOAT DOUBLE\n"
    "           decimal numbers (1.5, -2e3)\n"
    "  LPCSTR   text\n"
    "Errors name the line and the column. Exit status: 0 done, 1 failed, 2 wrong command line.\n";

}  // namespace

int main(int argc, char** argv) {
    // Help is checked before any other argument.
    if (ToolWantsHelp(argc, argv)) return ToolHelp(kUsage);
    bool bSort = false;
    std::vector<const char*> vecFiles;
    // Options and file names may come in any order; a lone "-" counts as a file name, not an
    // option.
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--sort") == 0) bSort = true;
        else if (argv[i][0] == '-' && argv[i][1] != '\0')
            return ToolUsageError(kTool, "unknown option '" + ToolPrintable(argv[i]) + "'");
        else vecFiles.push_back(argv[i]);
    }
    // Exactly two names: the input first, the output second.
    if (vecFiles.size() != 2)
        return ToolUsageError(kTool, "want IN.txt and OUT.sql, got " + std::to_string(vecFiles.size()) + " files");
    std::string strText, strError;
    if (!ToolReadFile(vecFiles[0], strText, &strError)) return ToolFailure(kTool, strError);
    CTableBuilder builder;
    // --sort does two things: ParseText refuses a repeated first-column value, then SortByKey
    // orders the records before writing.
    if (!builder.ParseText(strText, &strError, bSort))
        return ToolFailure(kTool, std::string(vecFiles[0]) + ": " + strError);
    if (bSort) builder.SortByKey();
    // Reached only after the whole input parsed, so on bad input this program never opens OUT.sql.
    if (!builder.Write(vecFiles[1], &strError)) return ToolFailure(kTool, strError);
    const size_t uRecords = builder.GetRecordCount();
    // Reports the record count and the byte size of one packed record.
    printf("%s: %zu %s of %u bytes\n", vecFiles[1], uRecords, uRecords == 1 ? "record" : "records",
           builder.GetRecordSize());
    return 0;
}

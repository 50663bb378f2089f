// Fuzzes the text-table reader behind rztabledb: any bytes are parsed (first byte: with
// or without the unique-key check); a table it accepts is built and sorted, and every
// refusal names a line.
#include <stddef.h>
#include <stdint.h>

#include <cstdlib>
#include <string>

#include "CTableBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool bUniqueKeys = data[0] & 1;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    CTableBuilder builder;
    std::string strError;
    if (!builder.ParseText(text, &strError, bUniqueKeys)) {
        if (strError.find("line ") != 0 && strError.find("no header line") != 0) std::abort();
        return 0;
    }
    if (bUniqueKeys) builder.SortByKey();
    const std::string image = builder.Build();
    if (image.size() < 32) std::abort();
    return 0;
}

// Fuzzes CCZ data held in memory (header checks, deciphering, zlib data) and, for
// inputs with a gzip header, the gzip file reader through a temporary file.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/ZipUtils.h"

namespace {

void readAll(const unsigned char* out, int n) {
    if (n < 0 && out) std::abort();
    if (n > 0) {
        volatile unsigned char sink = out[0] ^ out[n - 1];
        (void)sink;
    }
}

// A scratch file per process, removed when the fuzzer exits.
struct ScratchFile {
    char path[64];
    ScratchFile() { std::snprintf(path, sizeof path, "/tmp/rz-fuzz-gz-%d", static_cast<int>(getpid())); }
    ~ScratchFile() { unlink(path); }
};

void fuzzGzipFile(const uint8_t* data, size_t size) {
    static ScratchFile s_scratch;
    const char* path = s_scratch.path;
    FILE* f = std::fopen(path, "wb");
    if (!f) return;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    unsigned char* out = nullptr;
    int n = e2d::ZipUtils::ccInflateGZipFile(path, &out);
    readAll(out, n);
    std::free(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    unsigned char* out = nullptr;
    int n = e2d::ZipUtils::ccInflateCCZData(data, size, &out);
    readAll(out, n);
    std::free(out);
    if (size >= 2 && data[0] == 0x1f && data[1] == 0x8b) fuzzGzipFile(data, size);
    return 0;
}

// Resource reads through the package API against plain fopen/fread of the same
// loose files, over 10,000 files of 1 to 16 KB; one 4 KB member read whole against
// pread of its bytes from the open package file; and the name hash against zlib's
// crc32 over the same bytes. Prints, after the table, each path's time over its reference.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <zlib.h>
#include "BenchResourceTree.h"
#include "RatioReporter.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CPackBuilder.h"
#include "IVxMemery.h"
#include "VxPackFormat.h"
#include "VxPackages.h"

namespace {

// Also fixes the read benchmarks' iteration count at 4 * 10000 = 40000. PrintSummary spells that
// number out in the names it looks up, so changing it means changing those names too.
const int kFiles = 10000;

// The fixture: res/tex.pak with every file, loose/tex/... with the same files, and
// an empty patch directory; built once, removed at exit.
struct Fixture {
    // Declared before strRoot, so the tree already exists when strRoot is initialised from its
    // root.
    rzbench::CBenchResourceTree tree{"pack"};
    std::string strRoot = tree.Root();
    // Names go in creation order, from "tex/img0.png" to "tex/img9999.png", and ReadEveryFile
    // walks them in that order.
    std::vector<std::string> vecNames;  // "tex/<n>.png"
    size_t uTotalBytes = 0;
    // One 4 KB member of distinct bytes and where the package stores them.
    std::string strMember = "tex/member4k.bin";
    std::string strMemberBytes;
    // Both stay -1 when the package cannot be opened or the member's bytes are not found;
    // Member_Reference_pread skips on a negative offset.
    int nPackFd = -1;
    off_t nMemberOffset = -1;

    Fixture() {
        std::filesystem::create_directories(strRoot + "/loose/tex");
        CPackBuilder builder;
        std::string strError;
        // A fixed seed, so every run builds the same file sizes; each three-shift xorshift step
        // below advances it.
        uint32_t x = 88172645u;
        for (int i = 0; i < kFiles; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            // The size is 1024 + x % 15361, so 1024 to 16384 bytes, which is why ReadEveryFile's
            // buffer holds 16 KB + 1. Every byte is one letter picked by index, e.g. file 27 is
            // all 'b'.
            std::string strBytes(1024 + x % (15 * 1024 + 1), (char)('a' + i % 26));
            std::string strName = "tex/img" + std::to_string(i) + ".png";
            // A loose file that cannot be created is still added to the package; the fread
            // reference then reads 0 bytes for it.
            FILE* fp = fopen((strRoot + "/loose/" + strName).c_str(), "wb");
            if (fp) {
                fwrite(strBytes.data(), 1, strBytes.size(), fp);
                fclose(fp);
            }
            builder.AddFile(strName, strBytes, &strError);
            vecNames.push_back(strName);
            uTotalBytes += strBytes.size();
        }
        // Continues the same generator and keeps the top byte of each value. The member is then a
        // varied pattern that the single-letter files cannot contain, so the search below is
        // unlikely to match anywhere else.
        for (int i = 0; i < 4096; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            strMemberBytes.push_back((char)(x >> 24));
        }
        builder.AddFile(strMember, strMemberBytes, &strError);
        tree.MountPackage(builder, "tex.pak");
        // The member is stored as it is: find its bytes in the package file.
        std::string strPack = strRoot + "/res/tex.pak";
        FILE* fp = fopen(strPack.c_str(), "rb");
        std::string strAll;
        if (fp) {
            char chunk[65536];
            size_t n;
            while ((n = fread(chunk, 1, sizeof chunk, fp)) > 0) strAll.append(chunk, n);
            fclose(fp);
        }
        // Takes the first match only; if the package stores the member altered, npos leaves the
        // offset at -1.
        size_t uAt = strAll.find(strMemberBytes);
        if (uAt != std::string::npos) nMemberOffset = (off_t)uAt;
        // Kept open for all runs, so the pread reference times only the read and not the open; the
        // destructor closes it.
        nPackFd = open(strPack.c_str(), O_RDONLY);
    }
    ~Fixture() {
        if (nPackFd >= 0) close(nPackFd);
    }
};

Fixture& TheFixture() {
    // Built by the first benchmark that asks for it and destroyed at exit.
    static Fixture s_fixture;
    return s_fixture;
}

// Each iteration reads one file; the files are taken in turn.
template <class ReadOne>
void ReadEveryFile(benchmark::State& state, ReadOne readOne) {
    Fixture& fx = TheFixture();
    // One byte over the largest file size.
    std::vector<char> buf(16 * 1024 + 1);
    size_t i = 0, uBytes = 0;
    for (auto _ : state) {
        uBytes += readOne(fx, fx.vecNames[i], buf);
        // Wraps around, so 40000 iterations read each of the 10000 files four times.
        if (++i == fx.vecNames.size()) i = 0;
    }
    // The summed sizes make the reported rate bytes per second of file data.
    state.SetBytesProcessed((int64_t)uBytes);
}

void Read_Reference_fread(benchmark::State& state) {
    ReadEveryFile(state, [](Fixture& fx, const std::string& strName, std::vector<char>& buf) -> size_t {
        FILE* fp = fopen((fx.strRoot + "/loose/" + strName).c_str(), "rb");
        if (!fp) return 0;
        // Gets the size by seeking to the end, then reads the whole file in one fread.
        fseek(fp, 0, SEEK_END);
        long nSize = ftell(fp);
        fseek(fp, 0, SEEK_SET);
        size_t n = fread(buf.data(), 1, (size_t)nSize, fp);
        fclose(fp);
        return n;
    });
}

void Read_PackageHandle(benchmark::State& state) {
    ReadEveryFile(state, [](Fixture&, const std::string& strName, std::vector<char>& buf) -> size_t {
        CVxFileHandle* pHandle = nullptr;
        // A failed open counts as 0 bytes, as does a read result that is not positive.
        if (VxPackagesOpen(strName.c_str(), &pHandle) != VXR_OK) return 0;
        int n = VxPackagesRead(buf.data(), 1, (unsigned)VxPackagesSize(pHandle), pHandle);
        VxPackagesClose(pHandle);
        return n > 0 ? (size_t)n : 0;
    });
}

void Read_PackageWholeFile(benchmark::State& state) {
    ReadEveryFile(state, [](Fixture&, const std::string& strName, std::vector<char>&) -> size_t {
        unsigned char* pBuffer = nullptr;
        unsigned uSize = 0;
        // The library allocates this buffer and it goes back through VxPackagesFreeBuffer; the
        // caller's buf is unused on this path.
        if (VxPackagesReadFile(strName.c_str(), &pBuffer, &uSize) != VXR_OK) return 0;
        VxPackagesFreeBuffer(pBuffer);
        return uSize;
    });
}

void Read_FilePack(benchmark::State& state) {
    ReadEveryFile(state, [](Fixture&, const std::string& strName, std::vector<char>& buf) -> size_t {
        // Counts buf.size() after the call, whatever Read leaves it at, and 0 when Read fails.
        return CVxFilePack::Read(strName, buf, 0) ? buf.size() : 0;
    });
}

// ---- one 4 KB member ----

void Member_Reference_pread(benchmark::State& state) {
    Fixture& fx = TheFixture();
    if (fx.nMemberOffset < 0) {
        state.SkipWithError("the member's bytes are not stored plainly");
        return;
    }
    for (auto _ : state) {
        // Allocates and frees on every pass to match Member_PackageWholeFile, whose read hands
        // back a fresh buffer that it must free.
        unsigned char* pBuffer = static_cast<unsigned char*>(malloc(4096));
        ssize_t n = pread(fx.nPackFd, pBuffer, 4096, fx.nMemberOffset);
        benchmark::DoNotOptimize(n);
        free(pBuffer);
    }
}

void Member_PackageWholeFile(benchmark::State& state) {
    Fixture& fx = TheFixture();
    for (auto _ : state) {
        unsigned char* pBuffer = nullptr;
        unsigned uSize = 0;
        // Frees the buffer only after a successful read.
        if (VxPackagesReadFile(fx.strMember.c_str(), &pBuffer, &uSize) == VXR_OK) VxPackagesFreeBuffer(pBuffer);
        benchmark::DoNotOptimize(uSize);
    }
}

// ---- name hash ----

std::string HashInput(int64_t nLength) {
    // A prefix plus repeated segments, cut to the exact length. For 24: "script/ui/" (10 bytes)
    // plus one 15-byte segment makes 25 bytes, trimmed to "script/ui/Panel_Main.lua".
    std::string s = "script/ui/";
    while ((int64_t)s.size() < nLength) s += "Panel_Main.lua/";
    s.resize((size_t)nLength);
    return s;
}

void Hash_Reference_crc32(benchmark::State& state) {
    std::string s = HashInput(state.range(0));
    // zlib's crc32 from an initial value of 0, over the same bytes the name hashes get.
    for (auto _ : state) benchmark::DoNotOptimize(crc32(0, reinterpret_cast<const Bytef*>(s.data()), (uInt)s.size()));
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)s.size());
}

void Hash_HashName(benchmark::State& state) {
    std::string s = HashInput(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(HashName(s.c_str()));
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)s.size());
}

void Hash_HashPath(benchmark::State& state) {
    std::string s = HashInput(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(HashPath(s.c_str()));
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)s.size());
}

// Iterations() and UseRealTime() add "/iterations:40000" and "/real_time" to the names, and
// PrintSummary must match them exactly.
BENCHMARK(Read_Reference_fread)->UseRealTime()->Iterations(4 * kFiles);
BENCHMARK(Read_PackageHandle)->UseRealTime()->Iterations(4 * kFiles);
BENCHMARK(Read_PackageWholeFile)->UseRealTime()->Iterations(4 * kFiles);
BENCHMARK(Read_FilePack)->UseRealTime()->Iterations(4 * kFiles);
BENCHMARK(Member_Reference_pread)->UseRealTime();
BENCHMARK(Member_PackageWholeFile)->UseRealTime();
// Args 24 and 256 become the "/24" and "/256" name suffixes used in PrintSummary.
BENCHMARK(Hash_Reference_crc32)->Arg(24)->Arg(256);
BENCHMARK(Hash_HashName)->Arg(24)->Arg(256);
BENCHMARK(Hash_HashPath)->Arg(24)->Arg(256);

// File reads wait on the kernel and are timed by the wall clock; the hash by CPU time.
void PrintSummary(const rzbench::CRatioReporter& r) {
    const char* szRef = "Read_Reference_fread/iterations:40000/real_time";
    r.TimeRatio("Read_PackageHandle/iterations:40000/real_time", szRef, "(aim <= 1)");
    r.TimeRatio("Read_PackageWholeFile/iterations:40000/real_time", szRef, "(aim <= 1)");
    r.TimeRatio("Read_FilePack/iterations:40000/real_time", szRef, "(aim <= 1)");
    r.TimeRatio("Member_PackageWholeFile/real_time", "Member_Reference_pread/real_time",
                "(one 4 KB member; aim <= 1.5)");
    // Sets each hash against crc32 at the same input length.
    for (const char* szLen : {"/24", "/256"}) {
        r.TimeRatio(std::string("Hash_HashName") + szLen, std::string("Hash_Reference_crc32") + szLen);
        r.TimeRatio(std::string("Hash_HashPath") + szLen, std::string("Hash_Reference_crc32") + szLen);
    }
}

}  // namespace

int main(int argc, char** argv) { return rzbench::RunWithRatios(argc, argv, PrintSummary); }

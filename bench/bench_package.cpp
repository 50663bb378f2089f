// Resource reads through the package API against plain fopen/fread of the same
// loose files, over 10,000 files of 1 to 16 KB, and the name hash against zlib's
// crc32 over the same bytes. Prints, after the table, each path's time over its reference.
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <stdlib.h>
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

const int kFiles = 10000;

// The fixture: res/tex.pak with every file, loose/tex/... with the same files, and
// an empty patch directory; built once, removed at exit.
struct Fixture {
    rzbench::CBenchResourceTree tree{"pack"};
    std::string strRoot = tree.Root();
    std::vector<std::string> vecNames;  // "tex/<n>.png"
    size_t uTotalBytes = 0;

    Fixture() {
        std::filesystem::create_directories(strRoot + "/loose/tex");
        CPackBuilder builder;
        std::string strError;
        uint32_t x = 88172645u;
        for (int i = 0; i < kFiles; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            std::string strBytes(1024 + x % (15 * 1024 + 1), (char)('a' + i % 26));
            std::string strName = "tex/img" + std::to_string(i) + ".png";
            FILE* fp = fopen((strRoot + "/loose/" + strName).c_str(), "wb");
            if (fp) {
                fwrite(strBytes.data(), 1, strBytes.size(), fp);
                fclose(fp);
            }
            builder.AddFile(strName, strBytes, &strError);
            vecNames.push_back(strName);
            uTotalBytes += strBytes.size();
        }
        tree.MountPackage(builder, "tex.pak");
    }
};

Fixture& TheFixture() {
    static Fixture s_fixture;
    return s_fixture;
}

// Each iteration reads one file; the files are taken in turn.
template <class ReadOne>
void ReadEveryFile(benchmark::State& state, ReadOne readOne) {
    Fixture& fx = TheFixture();
    std::vector<char> buf(16 * 1024 + 1);
    size_t i = 0, uBytes = 0;
    for (auto _ : state) {
        uBytes += readOne(fx, fx.vecNames[i], buf);
        if (++i == fx.vecNames.size()) i = 0;
    }
    state.SetBytesProcessed((int64_t)uBytes);
}

void Read_Reference_fread(benchmark::State& state) {
    ReadEveryFile(state, [](Fixture& fx, const std::string& strName, std::vector<char>& buf) -> size_t {
        FILE* fp = fopen((fx.strRoot + "/loose/" + strName).c_str(), "rb");
        if (!fp) return 0;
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
        if (VxPackagesReadFile(strName.c_str(), &pBuffer, &uSize) != VXR_OK) return 0;
        VxPackagesFreeBuffer(pBuffer);
        return uSize;
    });
}

void Read_FilePack(benchmark::State& state) {
    ReadEveryFile(state, [](Fixture&, const std::string& strName, std::vector<char>& buf) -> size_t {
        return CVxFilePack::Read(strName, buf, 0) ? buf.size() : 0;
    });
}

// ---- name hash ----

std::string HashInput(int64_t nLength) {
    std::string s = "script/ui/";
    while ((int64_t)s.size() < nLength) s += "Panel_Main.lua/";
    s.resize((size_t)nLength);
    return s;
}

void Hash_Reference_crc32(benchmark::State& state) {
    std::string s = HashInput(state.range(0));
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

BENCHMARK(Read_Reference_fread)->UseRealTime()->Iterations(4 * kFiles);
BENCHMARK(Read_PackageHandle)->UseRealTime()->Iterations(4 * kFiles);
BENCHMARK(Read_PackageWholeFile)->UseRealTime()->Iterations(4 * kFiles);
BENCHMARK(Read_FilePack)->UseRealTime()->Iterations(4 * kFiles);
BENCHMARK(Hash_Reference_crc32)->Arg(24)->Arg(256);
BENCHMARK(Hash_HashName)->Arg(24)->Arg(256);
BENCHMARK(Hash_HashPath)->Arg(24)->Arg(256);

// File reads wait on the kernel and are timed by the wall clock; the hash by CPU time.
void PrintSummary(const rzbench::CRatioReporter& r) {
    const char* szRef = "Read_Reference_fread/iterations:40000/real_time";
    r.TimeRatio("Read_PackageHandle/iterations:40000/real_time", szRef, "(aim <= 1)");
    r.TimeRatio("Read_PackageWholeFile/iterations:40000/real_time", szRef, "(aim <= 1)");
    r.TimeRatio("Read_FilePack/iterations:40000/real_time", szRef, "(aim <= 1)");
    for (const char* szLen : {"/24", "/256"}) {
        r.TimeRatio(std::string("Hash_HashName") + szLen, std::string("Hash_Reference_crc32") + szLen);
        r.TimeRatio(std::string("Hash_HashPath") + szLen, std::string("Hash_Reference_crc32") + szLen);
    }
}

}  // namespace

int main(int argc, char** argv) { return rzbench::RunWithRatios(argc, argv, PrintSummary); }

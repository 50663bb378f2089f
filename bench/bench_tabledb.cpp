// Table database: record lookup by number and by string key in a loaded table file,
// against std::unordered_map lookups of the same keys and lower_bound over sorted vectors of
// the same keys and records in the same run; and the load of a 10 MB table file through
// the packages against a plain read of the same file.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include "BenchResourceTree.h"
#include "RatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "CPackBuilder.h"
#include "CTableBuilder.h"
#include "IVxMemery.h"
#include "VxPackages.h"
#include "db/KFDBFileImpl.h"

namespace {

const int kLookups = 4096;

// A loaded table of n records keyed by number (or by name), the keys in lookup order,
// and the reference map from the same keys to the same records.
struct Fixture {
    explicit Fixture(int n, bool bStringKey)
        : file(0, 0,
               bStringKey ? KFDB_FIELD_LIST{KFDB_FIELD(T_LPCSTR, "name"), KFDB_FIELD(T_INT, "value")}
                          : KFDB_FIELD_LIST{KFDB_FIELD(T_INT, "id"), KFDB_FIELD(T_LPCSTR, "name")},
               "BENCH") {
        if (!IVxMemery::PeekInstance()) IVxMemery::CreateInstance("bench");
        CTableBuilder b;
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i) names.push_back("item_" + std::to_string(i * 7919 % 1000003));
        if (bStringKey) {
            b.AddField(T_LPCSTR, "name");
            b.AddField(T_INT, "value");
            for (int i = 0; i < n; ++i) b.AddRecord({names[i], i}, nullptr);
        } else {
            b.AddField(T_INT, "id");
            b.AddField(T_LPCSTR, "name");
            for (int i = 0; i < n; ++i) b.AddRecord({i * 3 + 1, names[i]}, nullptr);
        }
        b.SortByKey();
        const std::string image = b.Build();
        file.LoadImage(reinterpret_cast<const unsigned char*>(image.data()), image.size());
        std::mt19937 rng(42);
        for (int i = 0; i < kLookups; ++i) {
            const int r = (int)(rng() % (unsigned)n);
            numberKeys.push_back(r * 3 + 1);
            stringKeys.push_back(names[r]);
        }
        for (unsigned i = 0; i < file.GetRecordAmt(); ++i) {
            const unsigned char* rec = static_cast<const unsigned char*>(file.GetRecordByIdx(i));
            if (bStringKey) {
                byName[reinterpret_cast<const KFDB_LPCSTR*>(rec)->c_str()] = rec;
            } else {
                int id;
                memcpy(&id, rec, 4);
                byNumber[id] = rec;
            }
        }
        for (const auto& e : byNumber) sortedNumbers.emplace_back(e.first, e.second);
        for (const auto& e : byName) sortedNames.emplace_back(e.first.c_str(), e.second);
        std::sort(sortedNumbers.begin(), sortedNumbers.end());
        std::sort(sortedNames.begin(), sortedNames.end(),
                  [](const auto& a, const auto& b) { return std::strcmp(a.first, b.first) < 0; });
    }
    KFDBFileImpl file;
    std::vector<int> numberKeys;
    std::vector<std::string> stringKeys;
    std::unordered_map<int, const void*> byNumber;
    std::unordered_map<std::string, const void*> byName;
    // The same records as sorted vectors of key and record, searched by lower_bound.
    std::vector<std::pair<int, const void*>> sortedNumbers;
    std::vector<std::pair<const char*, const void*>> sortedNames;
};

Fixture& Get(int n, bool bStringKey) {
    static std::map<std::pair<int, bool>, Fixture*> s_fixtures;
    Fixture*& f = s_fixtures[{n, bStringKey}];
    if (!f) f = new Fixture(n, bStringKey);
    return *f;
}

void Number_TableFile(benchmark::State& state) {
    Fixture& f = Get((int)state.range(0), false);
    for (auto _ : state) {
        for (int k : f.numberKeys) benchmark::DoNotOptimize(f.file.GetRecord(k));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLookups);
}

void Number_Reference_unordered_map(benchmark::State& state) {
    Fixture& f = Get((int)state.range(0), false);
    for (auto _ : state) {
        for (int k : f.numberKeys) benchmark::DoNotOptimize(f.byNumber.find(k)->second);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLookups);
}

void Number_Reference_SortedVector(benchmark::State& state) {
    Fixture& f = Get((int)state.range(0), false);
    const auto& v = f.sortedNumbers;
    for (auto _ : state) {
        for (int k : f.numberKeys) {
            auto it = std::lower_bound(v.begin(), v.end(), k, [](const auto& e, int key) { return e.first < key; });
            benchmark::DoNotOptimize(it != v.end() && it->first == k ? it->second : nullptr);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLookups);
}

void String_TableFile(benchmark::State& state) {
    Fixture& f = Get((int)state.range(0), true);
    for (auto _ : state) {
        for (const std::string& k : f.stringKeys) benchmark::DoNotOptimize(f.file.GetRecord(k.c_str()));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLookups);
}

void String_Reference_unordered_map(benchmark::State& state) {
    Fixture& f = Get((int)state.range(0), true);
    for (auto _ : state) {
        for (const std::string& k : f.stringKeys) benchmark::DoNotOptimize(f.byName.find(k)->second);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLookups);
}

void String_Reference_SortedVector(benchmark::State& state) {
    Fixture& f = Get((int)state.range(0), true);
    const auto& v = f.sortedNames;
    for (auto _ : state) {
        for (const std::string& k : f.stringKeys) {
            const char* key = k.c_str();
            auto it = std::lower_bound(v.begin(), v.end(), key,
                                       [](const auto& e, const char* s) { return std::strcmp(e.first, s) < 0; });
            benchmark::DoNotOptimize(it != v.end() && std::strcmp(it->first, key) == 0 ? it->second : nullptr);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLookups);
}

// A table file of about 10 MB (id, name, value, flags) loose in a resource directory
// whose "db.pak" serves "db/"; built once, removed at exit.
struct LoadFixture {
    rzbench::CBenchResourceTree tree{"tabledb"};
    std::string strLoose;  // the same file for the plain read
    KFDB_FIELD_LIST vecFields{KFDB_FIELD(T_INT, "id"), KFDB_FIELD(T_LPCSTR, "name"), KFDB_FIELD(T_DOUBLE, "value"),
                              KFDB_FIELD(T_UINT, "flags")};
    size_t uBytes = 0;

    LoadFixture() {
        if (!IVxMemery::PeekInstance()) IVxMemery::CreateInstance("bench");
        std::filesystem::create_directories(tree.Root() + "/res/db");
        CTableBuilder b;
        for (const KFDB_FIELD& f : vecFields) b.AddField(f.eType, f.strName);
        for (int i = 0; i < 300000; ++i)
            b.AddRecord({i, "entry_" + std::to_string(i), i * 0.5, (unsigned)i * 7u}, nullptr);
        strLoose = tree.Root() + "/res/db/Big.sql";
        std::string strError;
        b.Write(strLoose, &strError);
        uBytes = (size_t)std::filesystem::file_size(strLoose);
        CPackBuilder pack;
        pack.AddFile("db/.keep", "", &strError);
        tree.MountPackage(pack, "db.pak");
    }
};

LoadFixture& TheLoadFixture() {
    static LoadFixture s_fixture;
    return s_fixture;
}

void Load_TableFile(benchmark::State& state) {
    LoadFixture& fx = TheLoadFixture();
    KFDBFileImpl file(0, 0, fx.vecFields, "BIG");
    for (auto _ : state) {
        if (file.Load("/db/Big.sql") != 0) state.SkipWithError("table file did not load");
        benchmark::DoNotOptimize(file.GetRecordByIdx(0));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * (int64_t)fx.uBytes);
}

// The plain read: open, size, allocate, read and close, as a loader must at least do.
void Load_Reference_fread(benchmark::State& state) {
    LoadFixture& fx = TheLoadFixture();
    for (auto _ : state) {
        FILE* fp = fopen(fx.strLoose.c_str(), "rb");
        if (!fp) {
            state.SkipWithError("cannot open the table file");
            break;
        }
        fseek(fp, 0, SEEK_END);
        const long nSize = ftell(fp);
        fseek(fp, 0, SEEK_SET);
        std::unique_ptr<char[]> buf(new char[(size_t)nSize]);
        benchmark::DoNotOptimize(fread(buf.get(), 1, (size_t)nSize, fp));
        fclose(fp);
        benchmark::DoNotOptimize(buf.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * (int64_t)fx.uBytes);
}

BENCHMARK(Load_Reference_fread)->Unit(benchmark::kMillisecond);
BENCHMARK(Load_TableFile)->Unit(benchmark::kMillisecond);
BENCHMARK(Number_Reference_unordered_map)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Number_TableFile)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(String_Reference_unordered_map)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Number_Reference_SortedVector)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(String_Reference_SortedVector)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(String_TableFile)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void PrintSummary(const rzbench::CRatioReporter& r) {
    for (const char* n : {"1000", "100000"}) {
        const std::string a = std::string("/") + n;
        printf("%s records:\n", n);
        for (const char* kind : {"Number", "String"}) {
            const std::string path = kind + std::string("_TableFile") + a;
            const std::string ref = kind + std::string("_Reference_unordered_map") + a;
            double tp, tr;
            if (r.Time(path, &tp) && r.Time(ref, &tr)) {
                printf("  %-24s %.1f ns vs %.1f ns a lookup\n", path.c_str(), 1000.0 * tp / kLookups,
                       1000.0 * tr / kLookups);
            }
            r.SpeedRatio(path, ref);
            r.TimeRatio(path, kind + std::string("_Reference_SortedVector") + a, "(aim <= 1.1)");
        }
    }
    r.TimeRatio("Load_TableFile", "Load_Reference_fread", "(10 MB table file, aim <= 1.5)");
}

}  // namespace

// A pass of 4096 lookups in the small tables takes tens of microseconds, and a run of
// half a second of one side alone could fall into a busy spell of a neighbour on the same
// core that the other side's run missed: every benchmark runs five times, the runs of all
// of them shuffled, and the fastest run of each side is compared.
int main(int argc, char** argv) {
    return rzbench::RunWithRatios(argc, argv, PrintSummary, {"--benchmark_repetitions=5", "--benchmark_min_time=0.1",
                                                           "--benchmark_enable_random_interleaving=true"});
}

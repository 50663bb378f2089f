// XML documents: CVxXmlDoc parse (library parse plus the copy into the owned tree)
// and print (tree rebuild, library print, attribute layout) against rapidxml's parse
// and print of the same text. Prints, after the table, each path's time over its reference.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <rapidxml.hpp>
#include <rapidxml_print.hpp>
#include <string>
#include <vector>
#include "CVxXmlDoc.h"
#include "IVxMemery.h"
#include "RatioReporter.h"

namespace {

// A variable file: one root with many attributes, plus nested records with text.
const std::string& Document() {
    // Built once: a root with 2000 attributes, each value holding an entity, then 500 records with
    // nested text.
    static const std::string s_text = [] {
        std::string s = "<Con";
        for (int i = 0; i < 2000; ++i)
            s += " var" + std::to_string(i) + "=\"" + std::to_string(i * 7919) + " &amp; more\"";
        s += ">\n";
        for (int i = 0; i < 500; ++i)
            s += "\t<item id=\"" + std::to_string(i) + "\" name=\"n" + std::to_string(i) + "\"><v>text " +
                 std::to_string(i) + "</v></item>\n";
        return s + "</Con>\n";
    }();
    return s_text;
}

// The copy and terminating zero are made in both parse benchmarks, so the ratio compares the
// parses.
void Parse_CVxXmlDoc(benchmark::State& state) {
    const std::string& text = Document();
    std::vector<char> buf;
    for (auto _ : state) {
        buf.assign(text.begin(), text.end());
        buf.push_back('\0');
        // The document is made and destroyed in each iteration, so teardown of the owned tree is
        // timed too.
        CVxXmlDoc doc;
        benchmark::DoNotOptimize(doc.Parse(buf.data()));
    }
    // Reports the input size per iteration, so the table shows parse throughput.
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

void Parse_Reference_rapidxml(benchmark::State& state) {
    const std::string& text = Document();
    std::vector<char> buf;
    for (auto _ : state) {
        // rapidxml's parse writes into the buffer it reads, so each pass needs a fresh,
        // zero-terminated copy.
        buf.assign(text.begin(), text.end());
        buf.push_back('\0');
        rapidxml::xml_document<> doc;
        doc.parse<0>(buf.data());
        benchmark::DoNotOptimize(doc.first_node());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

void Print_CVxXmlDoc(benchmark::State& state) {
    // Parsed once before the loop, so only Print is timed.
    std::vector<char> buf(Document().begin(), Document().end());
    buf.push_back('\0');
    CVxXmlDoc doc;
    doc.Parse(buf.data());
    for (auto _ : state) benchmark::DoNotOptimize(doc.Print());
}

void Print_Reference_rapidxml(benchmark::State& state) {
    std::vector<char> buf(Document().begin(), Document().end());
    buf.push_back('\0');
    rapidxml::xml_document<> doc;
    doc.parse<0>(buf.data());
    for (auto _ : state) {
        // A fresh string in each pass, so its growth allocations are counted.
        std::string out;
        // Flags 0 gives rapidxml's default indented output.
        rapidxml::print(std::back_inserter(out), doc, 0);
        benchmark::DoNotOptimize(out);
    }
}

BENCHMARK(Parse_CVxXmlDoc)->Unit(benchmark::kMicrosecond);
BENCHMARK(Parse_Reference_rapidxml)->Unit(benchmark::kMicrosecond);
BENCHMARK(Print_CVxXmlDoc)->Unit(benchmark::kMicrosecond);
BENCHMARK(Print_Reference_rapidxml)->Unit(benchmark::kMicrosecond);

void PrintSummary(const rzbench::CRatioReporter& r) {
    r.TimeRatio("Parse_CVxXmlDoc", "Parse_Reference_rapidxml");
    r.TimeRatio("Print_CVxXmlDoc", "Print_Reference_rapidxml");
}

}  // namespace

int main(int argc, char** argv) {
    // The memory instance is created before any benchmark runs.
    IVxMemery::CreateInstance("bench");
    return rzbench::RunWithRatios(argc, argv, PrintSummary);
}

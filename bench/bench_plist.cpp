// Property lists: a 1 MB sprite-sheet plist read into a dictionary, as XML
// through the SAX builder and as a binary plist through the plist reader,
// each against tinyxml2 alone parsing the same XML in the same run.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "RatioReporter.h"
#include "base/CCDictionary.h"
#include "support/CCFileUtils.h"
#include "support/CCPlistNode.h"
#include "support/CCPlistReader.h"
#include "support/CCPlistWriter.h"

namespace {

// The sheet: "frames" of about 1 MB of XML, and "metadata".
e2d::CCPlistNode sheet() {
    // The root is a dict of "frames" and "metadata", so a parsed sheet has exactly 2 entries,
    // which check() tests.
    e2d::CCPlistNode frames;
    frames.eKind = e2d::CCPlistNode::kDict;
    // Adds one entry per pass, so i runs from 0 to 4199 and the sheet has 4200 frames.
    for (int i = 0; frames.vecEntries.size() < 4200; ++i) {
        e2d::CCPlistNode frame;
        frame.eKind = e2d::CCPlistNode::kDict;
        char szRect[64];
        // The rects vary by index and the modulo keeps them in range: i = 1 gives
        // "{{37,53},{17,17}}".
        std::snprintf(szRect, sizeof(szRect), "{{%d,%d},{%d,%d}}", (i * 37) % 2048, (i * 53) % 2048, 16 + i % 90,
                      16 + i % 70);
        frame.vecEntries.emplace_back("frame", e2d::CCPlistNode::makeString(szRect));
        frame.vecEntries.emplace_back("offset", e2d::CCPlistNode::makeString("{0,-1}"));
        // True for every third frame, so bools are mixed in among the strings.
        frame.vecEntries.emplace_back("rotated", e2d::CCPlistNode::makeBool(i % 3 == 0));
        frame.vecEntries.emplace_back("sourceColorRect", e2d::CCPlistNode::makeString(szRect));
        frame.vecEntries.emplace_back("sourceSize", e2d::CCPlistNode::makeString("{96,96}"));
        frames.vecEntries.emplace_back("ui/button_" + std::to_string(i) + ".png", std::move(frame));
    }
    e2d::CCPlistNode meta;
    meta.eKind = e2d::CCPlistNode::kDict;
    meta.vecEntries.emplace_back("format", e2d::CCPlistNode::makeInteger(2));
    meta.vecEntries.emplace_back("textureFileName", e2d::CCPlistNode::makeString("ui.png"));
    e2d::CCPlistNode root;
    root.eKind = e2d::CCPlistNode::kDict;
    root.vecEntries.emplace_back("frames", std::move(frames));
    root.vecEntries.emplace_back("metadata", std::move(meta));
    return root;
}

// A plain binary plist writer for the fixture: every value its own object,
// 4-byte offsets and references.
class BinaryWriter {
public:
    std::string write(const e2d::CCPlistNode& root) {
        m_objects.clear();
        add(root);
        // Layout: the header, the objects back to back, an offset table, then a 32-byte trailer.
        std::string out = "bplist00";
        std::vector<uint32_t> offsets;
        for (const std::string& o : m_objects) {
            // Each offset counts from the start of the file and is taken before its object is
            // appended.
            offsets.push_back(static_cast<uint32_t>(out.size()));
            out += o;
        }
        const size_t table = out.size();
        for (uint32_t off : offsets) be(out, off, 4);
        // Six unused bytes, then offset size 4 and reference size 4, matching the 4-byte table
        // entries and dictionary references.
        std::string trailer(6, '\0');
        trailer += '\x04';
        trailer += '\x04';
        out += trailer;
        // Writes the object count, top object 0 and the start of the offset table, each as 8
        // bytes. The top object is the root, since add reserves index 0 for it first.
        be(out, m_objects.size(), 8);
        be(out, 0, 8);
        be(out, table, 8);
        return out;
    }

private:
    static void be(std::string& out, uint64_t v, int n) {
        // Big-endian, most significant byte first: v 0x0102 with n 4 writes 00 00 01 02.
        for (int i = n - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    static void marker(std::string& out, unsigned type, size_t count) {
        // Counts below 15 fit in the marker's low nibble. Larger ones put 0xF there and follow it
        // with a 4-byte integer object (0x12), e.g. a 20-byte string starts 5F 12 00 00 00 14.
        if (count < 15) {
            out += static_cast<char>((type << 4) | count);
        } else {
            out += static_cast<char>((type << 4) | 0xF);
            out += '\x12';
            be(out, count, 4);
        }
    }
    uint32_t add(const e2d::CCPlistNode& node) {
        uint32_t index = static_cast<uint32_t>(m_objects.size());
        // Reserves the index before any children are added, so a node's index comes before its
        // children's.
        m_objects.emplace_back();
        std::string obj;
        switch (node.eKind) {
            case e2d::CCPlistNode::kString:
                marker(obj, 0x5, node.strValue.size());
                obj += node.strValue;
                break;
            case e2d::CCPlistNode::kBool: obj += node.bValue ? '\x09' : '\x08'; break;
            case e2d::CCPlistNode::kInteger:
                // Marker 0x13 is an integer of 8 bytes.
                obj += '\x13';
                be(obj, static_cast<uint64_t>(node.nInteger), 8);
                break;
            case e2d::CCPlistNode::kDict: {
                marker(obj, 0xD, node.vecEntries.size());
                std::vector<uint32_t> keys, values;
                // Every key becomes a new string object, even when the same key text repeats.
                for (const auto& e : node.vecEntries) keys.push_back(add(e2d::CCPlistNode::makeString(e.first)));
                for (const auto& e : node.vecEntries) values.push_back(add(e.second));
                // All key references come before all value references, as the dictionary object
                // lays them out.
                for (uint32_t k : keys) be(obj, k, 4);
                for (uint32_t v : values) be(obj, v, 4);
                break;
            }
            default: break;
        }
        // Stored by index after the recursion, because nested add calls grow m_objects and would
        // invalidate a reference taken before them.
        m_objects[index] = obj;
        return index;
    }
    std::vector<std::string> m_objects;
};

struct Fixture {
    std::string xml;
    std::string xmlPath;
    std::string binPath;
    Fixture() {
        e2d::CCPlistNode root = sheet();
        xml = e2d::CCPlistWriter::toXml(root);
        char dir[] = "/tmp/rz-bench-plist-XXXXXX";
        // Falls back to /tmp when the unique directory cannot be made.
        std::string base = mkdtemp(dir) ? dir : "/tmp";
        xmlPath = base + "/sheet.plist";
        binPath = base + "/sheet.bplist";
        std::FILE* f = std::fopen(xmlPath.c_str(), "wb");
        std::fwrite(xml.data(), 1, xml.size(), f);
        std::fclose(f);
        std::string bin = BinaryWriter().write(root);
        f = std::fopen(binPath.c_str(), "wb");
        std::fwrite(bin.data(), 1, bin.size(), f);
        std::fclose(f);
        // Printed once, when the fixture is built.
        std::printf("sheet: %zu bytes of XML, %zu bytes binary\n", xml.size(), bin.size());
    }
    ~Fixture() {
        std::remove(xmlPath.c_str());
        std::remove(binPath.c_str());
        // Removes the directory after its two files, since rmdir only removes empty directories.
        rmdir(xmlPath.substr(0, xmlPath.find_last_of('/')).c_str());
    }
};

Fixture& fixture() {
    // Built once. main calls it before the runs, so no benchmark times the file writing.
    static Fixture s_fixture;
    return s_fixture;
}

void check(benchmark::State& state, e2d::CCDictionary* dict) {
    // Any result other than a 2-entry root marks the benchmark as failed. The dictionary is
    // released on every iteration, so results do not pile up.
    if (dict == nullptr || dict->count() != 2) state.SkipWithError("no sheet");
    if (dict != nullptr) dict->release();
}

void Sheet_Xml_SaxBuilder(benchmark::State& state) {
    e2d::CCFileUtils* utils = e2d::CCFileUtils::sharedFileUtils();
    // Both dictionary benchmarks go through this same call and differ only in the path they pass.
    for (auto _ : state) check(state, utils->createCCDictionaryWithContentsOfFile(fixture().xmlPath));
}

void Sheet_Binary_PlistReader(benchmark::State& state) {
    e2d::CCFileUtils* utils = e2d::CCFileUtils::sharedFileUtils();
    for (auto _ : state) check(state, utils->createCCDictionaryWithContentsOfFile(fixture().binPath));
}

// The XML reader on its own (arrays and dictionaries the SAX builder gives up on):
// values, not yet engine containers, against tinyxml2's document of the same bytes.
void Sheet_Xml_PlistReader(benchmark::State& state) {
    const std::string& xml = fixture().xml;
    for (auto _ : state) {
        e2d::CCPlistNode root;
        if (!e2d::CCPlistReader::parseXml(xml.data(), xml.size(), root, "sheet")) state.SkipWithError("no sheet");
        // Keeps the parsed tree from being optimised away.
        benchmark::DoNotOptimize(root.vecEntries.data());
    }
}

void Sheet_Reference_tinyxml2(benchmark::State& state) {
    const std::string& xml = fixture().xml;
    for (auto _ : state) {
        // Entities processed and whitespace preserved while tinyxml2 parses the same bytes.
        tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
        doc.Parse(xml.data(), xml.size());
        benchmark::DoNotOptimize(doc.RootElement());
    }
}

// Millisecond units; PrintSummary looks these names up as they stand.
BENCHMARK(Sheet_Xml_SaxBuilder)->Unit(benchmark::kMillisecond);
BENCHMARK(Sheet_Binary_PlistReader)->Unit(benchmark::kMillisecond);
BENCHMARK(Sheet_Xml_PlistReader)->Unit(benchmark::kMillisecond);
BENCHMARK(Sheet_Reference_tinyxml2)->Unit(benchmark::kMillisecond);

void PrintSummary(const rzbench::CRatioReporter& r) {
    // Each path is compared with tinyxml2 parsing the same XML.
    r.TimeRatio("Sheet_Xml_SaxBuilder", "Sheet_Reference_tinyxml2", "(XML into a dictionary)");
    r.TimeRatio("Sheet_Binary_PlistReader", "Sheet_Reference_tinyxml2", "(binary into a dictionary)");
    r.TimeRatio("Sheet_Xml_PlistReader", "Sheet_Reference_tinyxml2", "(XML into plist values)");
}

}  // namespace

int main(int argc, char** argv) {
    // Builds the fixture before any benchmark runs.
    fixture();
    int rc = rzbench::RunWithRatios(argc, argv, PrintSummary);
    // Releases the shared file utilities after all runs.
    e2d::CCFileUtils::purgeFileUtils();
    return rc;
}

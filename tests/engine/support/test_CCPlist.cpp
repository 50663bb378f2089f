// Property lists: the SAX builder over XML, the plist reader over binary and
// XML files made by Python's plistlib, the writer's round trip, and hostile
// files that must fail cleanly.
#include <gtest/gtest.h>

#include "EngineLogCapture.h"
#include "HostFixture.h"
#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "base/CCValue.h"
#include "support/CCDictMaker.h"
#include "support/CCPlistReader.h"

using namespace e2d;

namespace {

// A compact text of a container tree: {k=v,...} and [a,b], strings bare.
std::string describe(CCObject* p) {
    // Strings print bare and containers recurse. Any other object prints as "?", and null prints
    // as "null".
    if (CCString* s = dynamic_cast<CCString*>(p)) return s->m_sString;
    std::string out;
    if (CCArray* a = dynamic_cast<CCArray*>(p)) {
        out = "[";
        // A comma goes before every item but the first, so a two-item array prints as [a,b].
        for (unsigned i = 0; i < a->count(); ++i) out += (i ? "," : "") + describe(a->objectAtIndex(i));
        return out + "]";
    }
    if (CCDictionary* d = dynamic_cast<CCDictionary*>(p)) {
        // Keys sorted, so that files of any key order compare equal.
        std::vector<std::string> items;
        CCDictElement* e = nullptr;
        // CCDICT_FOREACH visits entries in the dictionary's own order; the sort after it makes the
        // text independent of that order.
        CCDICT_FOREACH(d, e) items.push_back(e->getStrKeyString() + "=" + describe(e->getObject()));
        std::sort(items.begin(), items.end());
        out = "{";
        for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
        return out + "}";
    }
    return p ? "?" : "null";
}

// Intended for objects the create... calls hand over. The text is taken first and the reference
// released afterwards; a null result prints as "null" and is not released.
std::string describeOwned(CCObject* p) {
    std::string out = describe(p);
    if (p) p->release();
    return out;
}

class PlistTest : public rztest::HostFixture {
protected:
    // Both helpers read through the shared file utilities. A missing or wrong-rooted file shows up
    // as "null" for dictionaries and "[]" for arrays, as the tests below expect.
    std::string readDict(const std::string& name) {
        return describeOwned(CCFileUtils::sharedFileUtils()->createCCDictionaryWithContentsOfFile(name));
    }
    std::string readArray(const std::string& name) {
        return describeOwned(CCFileUtils::sharedFileUtils()->createCCArrayWithContentsOfFile(name));
    }
};

TEST_F(PlistTest, SaxBuilderCases) {
    struct Case {
        const char* body;  // inside <plist>
        const char* expected;
    };
    // Trace of the comment case: the key arrives as the pieces "ab" and "cd" and only the last is
    // kept, while the string pieces "x" and "y&z" (after the entity is decoded) are joined into
    // "xy&z".
    const Case cases[] = {
        // Nesting: a dict in an array in a dict; later keys go to the outer dict.
        {"<dict><key>a</key><array><string>s</string><dict><key>in</key><integer>7</integer></dict></array>"
         "<key>b</key><true/><key>c</key><false/></dict>",
         "{a=[s,{in=7}],b=1,c=0}"},
        // Numbers keep their text; dates and data contribute nothing.
        {"<dict><key>r</key><real>1.50</real><key>i</key><integer>007</integer>"
         "<key>d</key><date>2014-03-07T09:05:03Z</date><key>x</key><data>AAE=</data></dict>",
         "{i=007,r=1.50}"},
        // A key in pieces keeps the last; a value's pieces are joined.
        {"<dict><key>ab<!--c-->cd</key><string>x<!--c-->y&amp;z</string></dict>", "{cd=xy&z}"},
        {"<dict><key>e</key><string></string><key>f</key><dict/></dict>", "{e=,f={}}"},
        // The first dict anywhere is the result.
        {"<array><string>s</string><dict><key>k</key><string>v</string></dict><dict/></array>", "{k=v}"},
        // Stray dicts and values outside any container are survived.
        {"<string>loose</string><dict/><dict><key>k</key><string>v</string></dict>", "{}"},
    };
    for (const Case& c : cases) {
        // Every case reuses the name t.plist, so each read depends on bundleFile replacing the
        // previous body.
        bundleFile("t.plist", std::string("<?xml version=\"1.0\"?><plist version=\"1.0\">") + c.body + "</plist>");
        EXPECT_EQ(c.expected, readDict("t.plist")) << c.body;
    }
}

// Records the parser's events as text.
class EventLog : public CCSAXDelegator {
public:
    void startElement(void*, const char* name, const char** atts) override {
        m_log += std::string("<") + name;
        // atts is a null-terminated run of name/value pairs, hence the step of 2 and the read of
        // atts[i + 1].
        for (int i = 0; atts[i] != nullptr; i += 2) m_log += std::string(" ") + atts[i] + "=" + atts[i + 1];
        m_log += ">";
    }
    void endElement(void*, const char* name) override { m_log += std::string("</") + name + ">"; }
    // Text comes with a length and no terminator, so it is copied with std::string(s, len).
    void textHandler(void*, const char* s, int len) override { m_log += "[" + std::string(s, len) + "]"; }
    std::string m_log;
};

// The expectation shows the following: the declaration and comment produce no events, attributes
// keep document order (y before x), &lt; is decoded, CDATA arrives as its own text event, and <b/>
// yields a start and an end.
TEST(SAXParserTest, EventsInDocumentOrder) {
    const std::string xml = "<?xml version=\"1.0\"?><!-- c --><a y=\"2\" x=\"&lt;\">t<![CDATA[<d>]]><b/></a>";
    EventLog log;
    CCSAXParser parser;
    EXPECT_TRUE(parser.init("UTF-8"));
    parser.setDelegator(&log);
    EXPECT_TRUE(parser.parse(xml.data(), static_cast<unsigned int>(xml.size())));
    EXPECT_EQ("<a y=2 x=<>[t][<d>]<b></b></a>", log.m_log);
    // Malformed input still answers true and delivers nothing.
    EventLog none;
    parser.setDelegator(&none);
    // Here </a> closes while <b> is still open. The expectation is a true result with no events
    // delivered at all, not even the opening <a>.
    EXPECT_TRUE(parser.parse("<a><b></a>", 10));
    EXPECT_EQ("", none.m_log);
}

// Answers one plist that exists nowhere on disk.
class PackedDelegate : public CCFileUtilsDelegate {
public:
    // Every name counts as existing and resolves to itself. Only "packed.plist" yields bytes; any
    // other name gets size 0 and a null buffer.
    const char* fullPathForFilename(const char* name) override { return name; }
    bool isFileExist(const char*) override { return true; }
    unsigned char* getFileData(const char* name, const char*, unsigned long* size) override {
        std::string body = "<plist><dict><key>from</key><string>package</string></dict></plist>";
        if (std::string(name) != "packed.plist") {
            *size = 0;
            return nullptr;
        }
        unsigned char* p = new unsigned char[body.size()];
        std::copy(body.begin(), body.end(), p);
        *size = body.size();
        return p;
    }
};

TEST_F(PlistTest, SaxReadsThroughTheDelegate) {
    PackedDelegate delegate;
    CCFileUtils::sharedFileUtils()->setDelegate(&delegate);
    EXPECT_EQ("{from=package}", readDict("packed.plist"));
    EXPECT_EQ("null", readDict("other.plist"));
}

// value is a Python literal that plistlib writes in both formats. Keys in expected are sorted to
// match describe. For example, 2**40 prints as 1099511627776 and 2**64 - 1 as
// 18446744073709551615. The date and bytes entries are absent from expected.
TEST_F(PlistTest, PlatformReaderMatchesPlistlib) {
    const std::string value =
        "{'name': 'sheet', 'n': 7, 'neg': -3, 'big': 2**40, 'huge': 2**64 - 1, 'r': 1.5, 'third': 1/3,"
        " 't': True, 'f': False, 'when': datetime.datetime(2014, 3, 7), 'blob': b'\\x00\\x01',"
        " 'uni': 'h\\u00e9llo \\u4e2d \\U0001F600', 'empty': '',"
        " 'frames': [{'x': 1, 'rotated': False}, [2, 'two'], 'leaf'], 'nested': {'d': {'e': {}}}}";
    const char* expected =
        "{big=1099511627776,empty=,f=0,frames=[{rotated=0,x=1},[2,two],leaf],huge=18446744073709551615,"
        "n=7,name=sheet,neg=-3,nested={d={e={}}},r=1.5,t=1,third=0.3333333333333333,"
        "uni=h\xC3\xA9llo \xE4\xB8\xAD \xF0\x9F\x98\x80}";
    // m_dir is passed along as the directory for the helper's work; if python3 cannot run, the
    // test stops at this point.
    ASSERT_TRUE(rztest::WritePlistWithPython(value, res("bin.plist"), "FMT_BINARY", m_dir)) << "python3 missing?";
    ASSERT_TRUE(rztest::WritePlistWithPython(value, res("xml.plist"), "FMT_XML", m_dir));
    // Binary: the SAX builder finds no dict, the platform reader does.
    EXPECT_EQ(expected, readDict("bin.plist"));
    // XML through the platform reader alone gives the same values as numbers.
    CCPlistNode node;
    const std::string xml = rztest::TempDir::read(res("xml.plist"));
    // The last argument is the name used in the reader's log lines. toDictionary builds a new
    // dictionary from the node, which describeOwned then releases.
    ASSERT_TRUE(CCPlistReader::parse(xml.data(), xml.size(), node, "xml.plist"));
    EXPECT_EQ(expected, describeOwned(CCPlistReader::toDictionary(node)));

    ASSERT_TRUE(rztest::WritePlistWithPython("[1, 'a', [True], {'k': 2.25}]", res("arr.plist"), "FMT_BINARY", m_dir));
    ASSERT_TRUE(rztest::WritePlistWithPython("[1, 'a', [True], {'k': 2.25}]", res("arrx.plist"), "FMT_XML", m_dir));
    EXPECT_EQ("[1,a,[1],{k=2.25}]", readArray("arr.plist"));
    EXPECT_EQ("[1,a,[1],{k=2.25}]", readArray("arrx.plist"));
    // Root of the wrong kind, or no file: null dictionary, empty array.
    EXPECT_EQ("null", readDict("arr.plist"));
    EXPECT_EQ("[]", readArray("bin.plist"));
    EXPECT_EQ("[]", readArray("missing.plist"));
}

TEST_F(PlistTest, WriteRoundTripAndFailure) {
    CCDictionary* dict = CCDictionary::create();
    // The markup characters must be escaped on writing for the value to read back unchanged.
    dict->setObject(CCString::create("v <&> w"), "s");
    CCArray* arr = CCArray::create();
    arr->addObject(CCString::create("a"));
    arr->addObject(CCInteger::create(3));  // left out
    CCDictionary* inner = CCDictionary::create();
    inner->setObject(CCString::create("x"), "k");
    arr->addObject(inner);
    dict->setObject(arr, "list");
    dict->setObject(CCInteger::create(5), "int");  // left out
    dict->setObject(dict, "self");                 // a cycle is left out, not followed
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    const std::string path = m_dir / "Documents/out.plist";
    EXPECT_TRUE(fu->writeToFile(dict, path));
    // Dropped after writing so the dictionary no longer holds itself once the test ends.
    dict->removeObjectForKey("self");
    EXPECT_EQ("{list=[a,{k=x}],s=v <&> w}", readDict(path));

    // Writing null still succeeds and produces a file that reads back as an empty dictionary.
    EXPECT_TRUE(fu->writeToFile(nullptr, path));
    EXPECT_EQ("{}", readDict(path));

    rztest::StdoutCapture capture;
    // The missing parent directory makes the write fail, and the failure is reported on stdout
    // with "cannot write".
    EXPECT_FALSE(fu->writeToFile(dict, m_dir / "no/such/dir/out.plist"));
    EXPECT_NE(std::string::npos, capture.Take().find("cannot write"));
}

// N arrays, each holding the next, the innermost empty: as XML and as a binary plist
// with two-byte offsets and references.
std::string NestedArraysXml(int n) {
    // n opening tags followed by n closing tags gives n levels, with the innermost array empty.
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
    for (int i = 0; i < n; ++i) s += "<array>";
    for (int i = 0; i < n; ++i) s += "</array>";
    return s + "</plist>\n";
}
// Each object's start offset goes into the table as two big-endian bytes before the object is
// appended. Every object but the last is a one-item array referring to object i+1 through a
// two-byte reference; the last is an empty array. Example for n = 2: the header fills bytes 0-7,
// object 0 at 8 is A1 00 01, object 1 at 11 is A0, the table at 12 holds 00 08 00 0B, and the
// 32-byte trailer follows. Two-byte offsets limit the object area to 65535 bytes.
std::string NestedArraysBinary(int n) {
    std::string s = "bplist00", offsets;
    for (int i = 0; i < n; ++i) {
        offsets += static_cast<char>(s.size() >> 8);
        offsets += static_cast<char>(s.size() & 0xFF);
        if (i + 1 < n) s += std::string{'\xA1', static_cast<char>((i + 1) >> 8), static_cast<char>((i + 1) & 0xFF)};
        else s += '\xA0';
    }
    const size_t table = s.size();
    std::string t(32, '\0');
    // Offset size and reference size, both 2, go at trailer bytes 6 and 7. The top object field in
    // bytes 16-23 stays zero.
    t[6] = 2;
    t[7] = 2;
    for (int i = 0; i < 8; ++i) {
        // Big-endian: for i = 0 the lowest byte of the object count goes to t[15], and the lowest
        // byte of the table offset goes to t[31].
        t[8 + 7 - i] = static_cast<char>((static_cast<size_t>(n) >> (8 * i)) & 0xFF);
        t[24 + 7 - i] = static_cast<char>((table >> (8 * i)) & 0xFF);
    }
    return s + offsets + t;
}

TEST_F(PlistTest, BothFormsShareOneNestingLimitLoggedOnceWithTheFile) {
    const struct {
        int levels;
        bool loads;
    } kCases[] = {{100, true}, {CCPlistReader::kMaxDepth + 1, true}, {CCPlistReader::kMaxDepth + 2, false}};
    for (const auto& c : kCases) {
        for (const std::string& bytes : {NestedArraysXml(c.levels), NestedArraysBinary(c.levels)}) {
            // The XML form starts with '<' and the binary one with "bplist00", so the first byte
            // tells them apart.
            const bool xml = bytes[0] == '<';
            CCPlistNode node;
            rztest::StdoutCapture capture;
            EXPECT_EQ(c.loads, CCPlistReader::parse(bytes.data(), bytes.size(), node, "deep.plist"))
                << c.levels << (xml ? " XML" : " binary");
            const std::string out = capture.Take();
            if (c.loads) {
                int depth = 0;
                // Counts the descents through first children until an empty array is reached. n
                // nested arrays give n - 1 descents, because the root itself is one level.
                for (const CCPlistNode* p = &node; !p->vecItems.empty(); p = &p->vecItems[0]) ++depth;
                EXPECT_EQ(c.levels - 1, depth) << c.levels << (xml ? " XML" : " binary");
                EXPECT_EQ("", out);
            } else {
                const std::string line = "PLIST: [deep.plist] nesting deeper than 256";
                EXPECT_NE(std::string::npos, out.find(line)) << out;
                // The first and last positions of "PLIST: " coincide only when the failure
                // produced exactly one log line.
                EXPECT_EQ(out.find(line), out.rfind("PLIST: ")) << "one line: " << out;
            }
            // The same through the file utilities.
            bundleFile("deep.plist", bytes);
            rztest::StdoutCapture fileCapture;
            // A load of n levels prints as n '[' followed by n ']'. A failed load reads as an
            // empty array.
            const std::string want = c.loads ? std::string(c.levels, '[') + std::string(c.levels, ']') : "[]";
            EXPECT_EQ(want, readArray("deep.plist")) << c.levels << (xml ? " XML" : " binary");
            const std::string fileOut = fileCapture.Take();
            // On success rfind must be npos, meaning no log line at all. On failure the first
            // "PLIST: " must also be the last.
            EXPECT_EQ(c.loads ? std::string::npos : fileOut.find("PLIST: "), fileOut.rfind("PLIST: ")) << fileOut;
        }
        // A dictionary goes to the SAX builder first, which gives up on deep files
        // without a word: the reader still reads it, or says why once.
        std::string dict = "<plist><dict><key>k</key>";
        // The dictionary itself is one level, so key k holds levels - 1 nested arrays and the
        // whole file has the same total depth as the array cases.
        for (int i = 1; i < c.levels; ++i) dict += "<array>";
        for (int i = 1; i < c.levels; ++i) dict += "</array>";
        bundleFile("deep.plist", dict + "</dict></plist>");
        rztest::StdoutCapture dictCapture;
        const std::string want = "{k=" + std::string(c.levels - 1, '[') + std::string(c.levels - 1, ']') + "}";
        EXPECT_EQ(c.loads ? want : "null", readDict("deep.plist")) << c.levels;
        const std::string dictOut = dictCapture.Take();
        EXPECT_EQ(c.loads ? std::string::npos : dictOut.find("PLIST: "), dictOut.rfind("PLIST: ")) << dictOut;
    }
}

TEST_F(PlistTest, HostileFilesFailCleanly) {
    // A small valid binary plist to damage: {'a': [1, 'b']}.
    ASSERT_TRUE(rztest::WritePlistWithPython("{'a': [1, 'b']}", res("ok.plist"), "FMT_BINARY", m_dir));
    const std::string good = rztest::TempDir::read(res("ok.plist"));
    // Replaces one byte counted from the end of the good file. The trailer layout given below says
    // which field each offset hits.
    auto withByte = [&](size_t fromEnd, unsigned char byte) {
        std::string s = good;
        s[s.size() - fromEnd] = static_cast<char>(byte);
        return s;
    };
    // Trailer: ... offsetSize(-26) refSize(-25) objects(-24..-17) top(-16..-9) table(-8..-1).
    struct Case {
        const char* what;
        std::string bytes;
    };
    // 300 nested one-item arrays with two-byte references, each referring to the next.
    const int kDeep = 300;
    std::string offsets;
    std::string deep2 = "bplist00";
    // Built the same way as NestedArraysBinary, except that the last array refers back to itself
    // instead of being empty.
    for (int i = 0; i < kDeep; ++i) {
        size_t at = deep2.size();
        offsets += static_cast<char>(at >> 8);
        offsets += static_cast<char>(at & 0xFF);
        int next = i + 1 < kDeep ? i + 1 : i;  // the last refers to itself: a cycle
        deep2 += static_cast<char>(0xA1);
        deep2 += static_cast<char>(next >> 8);
        deep2 += static_cast<char>(next & 0xFF);
    }
    // Same trailer as in NestedArraysBinary: sizes of 2, top object 0, and the object count and
    // table offset as big-endian 8-byte fields.
    auto trailer = [](size_t objects, size_t table) {
        std::string t(32, '\0');
        t[6] = 2;
        t[7] = 2;
        for (int i = 0; i < 8; ++i) {
            t[8 + 7 - i] = static_cast<char>((objects >> (8 * i)) & 0xFF);
            t[24 + 7 - i] = static_cast<char>((table >> (8 * i)) & 0xFF);
        }
        return t;
    };
    const size_t table = deep2.size();
    deep2 += offsets + trailer(kDeep, table);
    std::string deepXml = "<plist>";
    for (int i = 0; i < kDeep; ++i) deepXml += "<array>";
    for (int i = 0; i < kDeep; ++i) deepXml += "</array>";
    deepXml += "</plist>";
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() - 5)},
        {"header only", "bplist00"},
        {"offset size 0", withByte(26, 0)},
        {"ref size 9", withByte(25, 9)},
        {"table past the end", withByte(1, 0xF0)},
        {"top past the objects", withByte(9, 0x7F)},
        {"nested past the limit, ending in a cycle", deep2},
        {"bad XML", "<plist><dict><key>a</key></dict>"},
        {"deep XML", deepXml},
        {"unknown XML value", "<plist><dict><key>a</key><blob/></dict></plist>"},
        {"not a plist", "\x89PNG\r\n\x1a\n"},
    };
    // Each case must fail with a log line tagged with the given name, and must read as an empty
    // array through the file utilities.
    for (const Case& c : cases) {
        CCPlistNode node;
        rztest::StdoutCapture capture;
        EXPECT_FALSE(CCPlistReader::parse(c.bytes.data(), c.bytes.size(), node, "hostile")) << c.what;
        EXPECT_NE(std::string::npos, capture.Take().find("PLIST: [hostile]")) << c.what;
        bundleFile("hostile.plist", c.bytes);
        EXPECT_EQ("[]", readArray("hostile.plist")) << c.what;
    }
    // A self-referring array at shallow depth is a cycle too.
    std::string cyc = "bplist00";
    // Object 0 sits at offset 8 and is a one-item array whose reference is 0, itself. The offset
    // table at 11 holds 00 08, so the trailer gives 1 object and a table offset of 11.
    cyc += std::string("\xA1\x00\x00", 3);
    cyc += std::string("\x00\x08", 2) + trailer(1, 11);
    CCPlistNode node;
    rztest::StdoutCapture capture;
    EXPECT_FALSE(CCPlistReader::parse(cyc.data(), cyc.size(), node, "cyc"));
    EXPECT_NE(std::string::npos, capture.Take().find("cycle"));
}

}  // namespace

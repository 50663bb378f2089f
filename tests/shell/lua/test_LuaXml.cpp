// The xml module: documents to element tables, text decoding, the tokenizer's
// markup rules, load from a file, and encode.
#include "LuaStateFixture.h"
#include "TempDir.h"

namespace {

// Fixture for the xml tests; it defines Lua helpers that turn element trees into short strings for
// comparison.
class LuaXmlTest : public rztest::LuaStateFixture {
protected:
    // The base SetUp runs first so that Run has a state. dump prints the tag held in e[0], then
    // the string keys as attributes in sorted order, then the array items, recursing into child
    // tables.
    void SetUp() override {
        LuaStateFixture::SetUp();
        // A compact dump of an element tree: tag[attr=value,...](item|item).
        Run("function dump(e) if type(e) ~= 'table' then return tostring(e) end\n"
            "  local keys = {} for k in pairs(e) do if type(k) == 'string' then keys[#keys + 1] = k end end\n"
            "  table.sort(keys) local attrs = {} for _, k in ipairs(keys) do attrs[#attrs + 1] = k .. '=' .. e[k] end\n"
            "  local items = {} for i = 1, #e do items[i] = dump(e[i]) end\n"
            "  return tostring(e[0]) .. (#attrs > 0 and '[' .. table.concat(attrs, ',') .. ']' or '') ..\n"
            "    '(' .. table.concat(items, '|') .. ')' end\n"
            "function dumpAll(...) local t = {} for i = 1, select('#', ...) do t[i] = dump((select(i, ...))) end\n"
            "  return table.concat(t, ' ; ') end");
    }
    // The text is stored as the global doc through SetBytes. dumpAll joins each value xml.eval
    // returns with " ; ", so an empty string means eval returned nothing.
    std::string Parse(const std::string& text) {
        SetBytes("doc", text);
        return Eval("dumpAll(xml.eval(doc))");
    }
};

// Text is trimmed only at its ends. An unclosed "<a><b>" returns two values, while "<a></a><b/>"
// returns only the first root. "&amp;lt;" is decoded once, to "&lt;", and the bare attribute flag
// is dropped.
TEST_F(LuaXmlTest, DocumentsBecomeElementTables) {
    struct Case {
        std::string text;
        std::string tree;
    } cases[] = {
        {"<a x=\"1\"><b/>hi</a>", "a[x=1](b()|hi)"},
        {"<a>  two  words  </a>", "a(two  words)"},
        {"<a>1 &lt; 2 &#065;</a>", "a(1 < 2 A)"},
        {"<a>&#65;</a>", "a(&#65;)"},
        {"<a><![CDATA[<b>]]></a>", "a(<b>)"},
        {"<a><![CDATA[]]>x</a>", "a(x)"},
        {"<?xml version=\"1.0\"?>\n<!-- note --><root k='v'/>", "root[k=v]()"},
        {"<a><b>", "a(b()) ; b()"},
        {"<a></a><b/>", "a()"},
        {"text only", ""},
        {"", ""},
        {"<a t=\"x &amp;lt; y\" e=\"\" q=\"say &quot;hi&quot;\" flag/>", "a[e=,q=say \"hi\",t=x &lt; y]()"},
        {"<a x=\"1 / 2\">in</a>", "a[x=1 / 2](in)"},
        {"<a>x<!-- c -->y</a>", "a(xy)"},
        {"<a>pre<![CDATA[mid]]>post</a>", "a(pre|mid|post)"},
        {"<a><b><c/></b>tail</a>", "a(b(c())|tail)"},
        {"<a x=\"<y>\">", "a[x=<y>]()"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.tree, Parse(c.text)) << c.text;
}

// The first reference fixes the form. After "&#065;" the two-digit "&#66;" is left raw, and so is
// everything after it. 321 - 256 = 65 gives 'A'.
TEST_F(LuaXmlTest, NumericReferencesStopAtTheFirstOfAnotherForm) {
    struct Case {
        const char* text;
        const char* value;
    } cases[] = {
        {"<a>&#065;&#066;</a>", "AB"},   {"<a>&#065;&#66;&#067;</a>", "A&#66;&#067;"},
        {"<a>&#321;</a>", "A"},       // modulo 256
        {"<a>x&#065</a>", "x&#065"},  // fewer than six bytes left
        {"<a>&amp;#065;</a>", "&#065;"},
    };
    for (const Case& c : cases) {
        SetBytes("doc", c.text);
        // xml.eval(doc)[1] is the first child item of the root element.
        EXPECT_EQ(c.value, Eval("xml.eval(doc)[1]")) << c.text;
    }
}

// Parsed elements get the module as their metatable, so e.encode is xml.encode. tostring on an
// element goes through xml.str when that is defined.
TEST_F(LuaXmlTest, ElementsShareTheModuleThroughTheirMetatable) {
    Run("e = xml.eval('<a/>')");
    EXPECT_EQ("true", Eval("e.encode == xml.encode"));
    EXPECT_EQ("nil", Eval("getmetatable(e).__tostring"));
    Run("function xml.str(t) return 'element ' .. t[0] end");
    EXPECT_EQ("element b", Eval("xml.eval('<b/>')"));
    // eval fails while the global xml is unset, even when it is called through a saved reference;
    // the module is put back afterwards.
    Run("xml.str = nil local m = xml xml = nil ok, err = pcall(m.eval, '<a/>') xml = m");
    EXPECT_EQ("false", Eval("ok"));
    // The number 12 is parsed as the text "12", which holds no element, so nothing is returned.
    EXPECT_EQ("0", Eval("select('#', xml.eval(12))"));  // a number is parsed as its text
    EXPECT_NE(std::string::npos, Eval("select(2, pcall(xml.eval, {}))").find("bad argument #1"));
}

// TempDir creates a directory for the test, and its write method returns the path of the file it
// wrote.
TEST_F(LuaXmlTest, LoadReadsAFile) {
    rztest::TempDir dir;
    std::string strPath = dir.write("doc.xml", "<cfg n=\"2\"><item>one</item></cfg>");
    SetBytes("path", strPath);
    EXPECT_EQ("cfg[n=2](item(one))", Eval("dump(xml.load(path))"));
    SetBytes("missing", dir / "missing.xml");
    // A missing file raises an error whose message quotes the path.
    EXPECT_EQ("LuaXml ERROR: \"" + (dir / "missing.xml") + "\" file error or file not found!",
              Eval("select(2, pcall(xml.load, missing))"));
}

TEST_F(LuaXmlTest, EncodeEscapesAndNeedsOneArgument) {
    SetBytes("s", "a<b \xc3\xa9&\"'>");
    // Each byte of a non-ASCII character is escaped on its own as a decimal reference: é is the
    // two bytes 195 and 169.
    EXPECT_EQ("a&lt;b &#195;&#169;&amp;&quot;&apos;&gt;", Eval("xml.encode(s)"));
    // Both zero arguments and two arguments return no values rather than raising an error.
    EXPECT_EQ("0 0", Eval("select('#', xml.encode()) .. ' ' .. select('#', xml.encode('a', 'b'))"));
}

// The input is 100000 opening tags that are never closed. The test needs only that eval returns,
// with more than 100 values.
TEST_F(LuaXmlTest, DeepNestingEndsLeniently) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    SetBytes("doc", deep);
    EXPECT_EQ("true", Eval("select('#', xml.eval(doc)) > 100"));
}

}  // namespace

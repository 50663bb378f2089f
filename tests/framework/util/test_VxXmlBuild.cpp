// The one-pass parse into the owned tree against the XML library's own reading of the
// same text: trees, element values, entity translation, skipped markup, syntax errors
// (message and place) and the depth refusal, over a table of documents.
#include <gtest/gtest.h>
#include <string>
#include "XmlReference.h"

namespace {

std::string Nested(int n, const char* szInner = "") {
    std::string s;
    for (int i = 0; i < n; ++i) s += "<a>";
    s += szInner;
    for (int i = 0; i < n; ++i) s += "</a>";
    return s;
}

TEST(XmlBuild, ReadsEveryDocumentAsTheLibraryDoes) {
    const std::string texts[] = {
        // Trees, values and the markup that makes no node.
        "<a/>",
        "\xEF\xBB\xBF<a x='1'/>",
        " \r\n\t<Con a=\"1\" b='2' a=\"3\"><k>text</k><e/><![CDATA[raw <b>]]></Con>\n",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><!-- c --><!DOCTYPE r [ <!ENTITY x \"y\"> [nested] ]><r/>",
        "<?XmL\tv='1'?><?pi body ?><r><?pi <x> ?><!weird stuff ><!-x><![CDAT[ >t</r>",
        "<a>  lead<b/>mid &amp; &lt;&gt;&quot;&apos; tail  <c>x</c>last</a>",
        "<a>&#65;&#x42;&#x263A;&#128512;&#xE9;&#1a;&#;&unknown; & &am</a>",
        "<a>&#0;first<b/>second<c/>third</a>",  // a value beginning with NUL gives way
        "<a><![CDATA[c]]>data</a>",
        "<a b = \"&#x41;&amp;'\" c='\"&apos;' d=\"\" e\t=\n'x'/>",
        "<a></a ><b></wrong><c></ >",
        "<n:s.x-y_z \x80\xFF='v'/>",
        "<![CDATA[top]]><a/><![CDATA[]]>",
        "<a><b><c><d/></c></b></a><e/>",
        "",
        "   \n ",
        Nested(CVxXmlDoc::kMaxDepth),
        // Syntax errors.
        "<a",
        "<a b>",
        "<a b=1/>",
        "<a b='1/>",
        "<a b='1'c='2'/>",
        "<a b/>",
        "plain",
        "<a/>tail",
        "<a>",
        "<a>text",
        "<>",
        "< a/>",
        "</a>",
        "<a/ >",
        "<a></a",
        "<a>&#xZZ;</a>",
        "<a>&#12</a>",
        "<a b='&#x110000;'/>",
        "<a>&#99999999999999999999;</a>",
        "<a>x&#1114112;</a>",
        "<a><!-- open",
        "<a><![CDATA[open",
        "<a><!DOCTYPE x [ [ ] </a>",
        "<a><!DOCTYPE x",
        "<a><?pi",
        "<a><?>",
        "<?xml ",
        "<a><!x",
        "<a></a>\x01",
        // Depth: refused past the limit, wherever the deep element closes.
        Nested(CVxXmlDoc::kMaxDepth + 1),
        Nested(CVxXmlDoc::kMaxDepth, "<b/>"),
        Nested(CVxXmlDoc::kMaxDepth + 1, "&#xZZ;"),
        "<x>&#xZZ;" + Nested(CVxXmlDoc::kMaxDepth + 1),  // the error comes first
        Nested(CVxXmlDoc::kMaxDepth + 1) + "<",
    };
    for (const std::string& t : texts) EXPECT_EQ("", rztest::CompareXmlReading(t)) << "text: " << t;
}

// The parse appends to what the document holds, and a failed parse leaves it whole.
TEST(XmlBuild, AppendsAndLeavesNothingOnFailure) {
    CVxXmlDoc doc;
    std::string first = "<a x='1'><b/>t</a>";
    std::string bad = "<c><d>&#xZZ;</d></c>";
    std::string second = "<e/>";
    EXPECT_EQ(VX_XML_PARSED, VxXmlBuilder::Parse(doc, &first[0]).eResult);
    const VxXmlParseResult r = VxXmlBuilder::Parse(doc, &bad[0]);
    EXPECT_EQ(VX_XML_SYNTAX_ERROR, r.eResult);
    EXPECT_STREQ("expected ;", r.szWhat);
    EXPECT_EQ(&bad[9], r.pWhere);
    EXPECT_EQ(VX_XML_PARSED, VxXmlBuilder::Parse(doc, &second[0]).eResult);
    ASSERT_EQ(2u, doc.m_vecChildren.size());
    EXPECT_EQ("a", doc.m_vecChildren[0]->m_strName);
    EXPECT_EQ("t", doc.m_vecChildren[0]->m_strValue);
    EXPECT_EQ(&doc, doc.m_vecChildren[1]->m_pParent);
    EXPECT_EQ(doc.m_vecChildren[0], doc.m_vecChildren[0]->m_vecChildren[0]->m_pParent);
}

}  // namespace

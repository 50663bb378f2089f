// XML documents: parsing into the owned tree, editing, the save layout, failures.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <rapidxml.hpp>
#include <rapidxml_print.hpp>
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>
#include "CVxXmlDoc.h"
#include "base/CVxMemery.h"
#include "TempDir.h"
#include "util/VxXmlText.h"
#include "LogCapture.h"

using rztest::TempDir;

namespace {

CVxXmlNode* ParseText(CVxXmlDoc& doc, std::string strText) {
    std::vector<char> buf(strText.begin(), strText.end());
    buf.push_back('\0');
    return doc.Parse(buf.data());
}

int TreeDepth(const rapidxml::xml_node<>* node) {
    int nMax = 0;
    for (auto* c = node->first_node(); c; c = c->next_sibling())
        if (c->type() == rapidxml::node_element) nMax = std::max(nMax, 1 + TreeDepth(c));
    return nMax;
}

class XmlDocTest : public ::testing::Test {
protected:
    void SetUp() override { rztest::EnsureFramework(); }
};

TEST_F(XmlDocTest, ParseBuildsOwnedTree) {
    CVxXmlDoc doc(true, false);
    CVxXmlNode* root = ParseText(doc,
        "<?xml version=\"1.0\"?><!-- note --><Con a=\"1\" b=\"x &amp; y\" a=\"2\">"
        "<k>text</k><e/><![CDATA[raw <b>]]></Con>");
    ASSERT_NE(nullptr, root);
    ASSERT_EQ(1u, doc.m_vecChildren.size());  // declaration and comment are skipped
    EXPECT_EQ(root, doc.m_vecChildren[0]);
    EXPECT_EQ(&doc, root->m_pParent);
    EXPECT_EQ(VX_XML_ELEMENT, root->m_nType);
    EXPECT_EQ("Con", root->m_strName);
    EXPECT_EQ("1", root->GetAttribute("a"));  // first of two
    EXPECT_EQ("x & y", root->GetAttribute("b"));
    EXPECT_EQ("", root->GetAttribute("missing"));
    ASSERT_EQ(3u, root->m_vecChildren.size());
    const CVxXmlNode* k = root->m_vecChildren[0];
    EXPECT_EQ("text", k->m_strValue);
    ASSERT_EQ(1u, k->m_vecChildren.size());
    EXPECT_EQ(VX_XML_DATA, k->m_vecChildren[0]->m_nType);
    EXPECT_EQ("text", k->m_vecChildren[0]->m_strValue);
    EXPECT_EQ(k, k->m_vecChildren[0]->m_pParent);
    EXPECT_EQ(VX_XML_CDATA, root->m_vecChildren[2]->m_nType);
    EXPECT_EQ("raw <b>", root->m_vecChildren[2]->m_strValue);

    // Parsing into a used document appends.
    ParseText(doc, "<Second/>");
    ASSERT_EQ(2u, doc.m_vecChildren.size());
    EXPECT_EQ("Second", doc.m_vecChildren[1]->m_strName);
}

// Names and values are copied at their exact length whatever it is: every length up to
// past the strings' own buffer, as written and after entities shrink them.
TEST_F(XmlDocTest, TextsOfEveryLengthAreCopiedExactly) {
    for (size_t n = 1; n <= 40; ++n) {
        const std::string strName = "n" + std::string(n - 1, 'x');
        const std::string strText(n, 't');
        const std::string strRaw = std::string(n - 1, 'v') + "&amp;";  // n bytes once translated
        CVxXmlDoc doc;
        CVxXmlNode* root =
            ParseText(doc, "<" + strName + " " + strName + "=\"" + strRaw + "\" e=\"\" " + strName + "=\"" + strText +
                               "\"><c>" + strText + "</c><" + strName + "/>" + strRaw + "</" + strName + ">");
        ASSERT_NE(nullptr, root) << n;
        const std::string strValue = std::string(n - 1, 'v') + "&";
        EXPECT_EQ(strName, root->m_strName);
        ASSERT_EQ(3u, root->m_vecAttributes.size());
        EXPECT_EQ(CVxXmlNode::Attribute(strName, strValue), root->m_vecAttributes[0]);
        EXPECT_EQ(CVxXmlNode::Attribute("e", ""), root->m_vecAttributes[1]);
        EXPECT_EQ(CVxXmlNode::Attribute(strName, strText), root->m_vecAttributes[2]);
        EXPECT_EQ(strValue, root->m_strValue);  // its first text, after the child elements
        ASSERT_EQ(3u, root->m_vecChildren.size());
        EXPECT_EQ(strText, root->m_vecChildren[0]->m_strValue);
        EXPECT_EQ(strText, root->m_vecChildren[0]->m_vecChildren.at(0)->m_strValue);
        EXPECT_EQ(strName, root->m_vecChildren[1]->m_strName);
        EXPECT_EQ("", root->m_vecChildren[1]->m_strValue);
        EXPECT_EQ(strValue, root->m_vecChildren[2]->m_strValue);
        EXPECT_EQ(VX_XML_DATA, root->m_vecChildren[2]->m_nType);
    }
}

TEST_F(XmlDocTest, SyntaxErrorsAreLoggedAndSurvived) {
    struct Case { const char* szText; const char* szWhat; };
    const Case cases[] = {
        {"<a", "expected >"},
        {"<a b>", "expected ="},
        {"<a b=1/>", "expected ' or \""},
        {"plain", "expected <"},
        {"<a>", "unexpected end of data"},
        {"<>", "expected element name"},
        {"<a>&#xZZ;</a>", "expected ;"},
    };
    for (const Case& c : cases) {
        rztest::LogCapture log;
        CVxXmlDoc doc;
        EXPECT_EQ(nullptr, ParseText(doc, c.szText)) << c.szText;
        EXPECT_TRUE(doc.m_vecChildren.empty()) << c.szText;
        std::vector<std::string> msgs = log.Messages();
        ASSERT_EQ(1u, msgs.size()) << c.szText;
        EXPECT_EQ(0u, msgs[0].find("VxXml : Xml parse falied! Where:")) << msgs[0];
        EXPECT_NE(std::string::npos, msgs[0].find(std::string(", What:") + c.szWhat + "!")) << msgs[0];
    }
    rztest::LogCapture log;
    CVxXmlDoc doc;
    EXPECT_EQ(nullptr, doc.Parse(nullptr));
    EXPECT_NE(std::string::npos, log.Messages().at(0).find("*IF_NOT(lpBuffer)*"));
}

TEST_F(XmlDocTest, OutOfMemoryLeavesNoPartialTree) {
    CVxXmlDoc doc;
    ASSERT_NE(nullptr, ParseText(doc, "<First/>"));
    std::string strBig = "<Con>";
    for (int i = 0; i < 200; ++i) strBig += "<item a=\"1\">text</item>";
    strBig += "</Con>";
    rztest::LogCapture log;
    CVxMemery::SetAllocBudget(2000);
    CVxXmlNode* root = ParseText(doc, strBig);
    CVxMemery::SetAllocBudget(-1);
    EXPECT_EQ(nullptr, root);
    ASSERT_EQ(1u, doc.m_vecChildren.size());
    EXPECT_EQ("First", doc.m_vecChildren[0]->m_strName);
    EXPECT_TRUE(log.Messages().size() >= 1u);
}

// Parsed nodes share blocks of their document; users may still take them out, delete
// them, mix them with nodes of their own and parse again, and nothing is left behind.
TEST_F(XmlDocTest, ParsedNodesMixWithOwnNodesAndLeaveNothingBehind) {
    IVxMemery* pMem = IVxMemery::GetInstance();
    pMem->EnableTrack(true);
    {
        CVxXmlDoc doc;
        CVxXmlNode* root = ParseText(doc, "<r><a x=\"1\"/><b>t</b><c><d/></c></r>");
        ASSERT_NE(nullptr, root);
        ASSERT_EQ(3u, root->m_vecChildren.size());
        // Detach a parsed node and delete it as any node is deleted.
        CVxXmlNode* a = root->m_vecChildren[0];
        root->m_vecChildren.erase(root->m_vecChildren.begin());
        VX_DELETE(a);
        // Move a parsed node below a node of the user's own, and the reverse.
        CVxXmlNode* mine = root->AddChild("mine", "");
        ASSERT_NE(nullptr, mine);
        CVxXmlNode* b = root->m_vecChildren[0];
        root->m_vecChildren.erase(root->m_vecChildren.begin());
        b->m_pParent = mine;
        mine->m_vecChildren.push_back(b);
        ASSERT_NE(nullptr, root->m_vecChildren[0]->AddChild("own", "v"));
        // A refused parse and a second good one into the same document.
        rztest::LogCapture log;
        EXPECT_EQ(nullptr, ParseText(doc, "<x><y></x>"));
        ASSERT_NE(nullptr, ParseText(doc, "<s><t/></s>"));
        EXPECT_EQ("<r>\n\t<c>\n\t\t<d/>\n\t\t<own>v</own>\n\t</c>\n\t<mine>\n\t\t<b>t</b>\n\t</mine>\n</r>\n"
                  "<s>\n\t<t/>\n</s>\n\n",
                  doc.Print());
        root->RemoveAllChildren();
        EXPECT_TRUE(root->m_vecChildren.empty());
    }
    rztest::LogCapture log;
    pMem->CheckLeaks();
    pMem->EnableTrack(false);
    EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();
}

TEST_F(XmlDocTest, DeepNestingIsRefusedBeforeParsing) {
    // Text, CDATA and comments inside the deepest element are not elements: they do not
    // count as a level.
    for (const char* szInner : {"", "text", "<![CDATA[x]]>", "t<!--c-->u"}) {
        auto nested = [szInner](int n) {
            std::string s;
            for (int i = 0; i < n; ++i) s += "<a k=\"v\">";
            s += szInner;
            for (int i = 0; i < n; ++i) s += "</a>";
            return s;
        };
        rztest::LogCapture log;
        CVxXmlDoc ok, deep;
        CVxXmlNode* pNode = ParseText(ok, nested(CVxXmlDoc::kMaxDepth));
        ASSERT_NE(nullptr, pNode) << szInner;
        for (int i = 1; i < CVxXmlDoc::kMaxDepth; ++i) pNode = pNode->m_vecChildren.at(0);
        EXPECT_EQ("v", pNode->GetAttribute("k"));
        EXPECT_EQ(std::string(szInner).empty() ? 0u : 1u, std::min<size_t>(pNode->m_vecChildren.size(), 1u));
        EXPECT_EQ(nullptr, ParseText(deep, nested(CVxXmlDoc::kMaxDepth + 1)));
        EXPECT_TRUE(deep.m_vecChildren.empty());
        ASSERT_FALSE(log.Messages().empty());
        EXPECT_NE(std::string::npos, log.Messages().back().find("nested deeper"));
    }
}

// A document broken after nesting too deep is refused for its depth, as the parse would
// reach that depth before the error; one broken at a shallow depth gets the syntax error,
// however many tags it has.
TEST_F(XmlDocTest, BrokenDocumentsAreReportedForWhatComesFirst) {
    struct Case { std::string strText; const char* szMessage; };
    std::string strDeep, strWide = "<a>", strDeepLong;
    for (int i = 0; i <= CVxXmlDoc::kMaxDepth; ++i) strDeep += "<a>";
    for (int i = 0; i <= CVxXmlDoc::kMaxDepth; ++i) strWide += "<b/>";
    for (int i = 0; i <= CVxXmlDoc::kMaxDepth; ++i) strDeepLong += "<a k=\"a longer value\">";
    const Case cases[] = {
        {strDeep + "<b", "nested deeper"},
        {strDeep, "nested deeper"},
        {strWide + "<b", "What:expected >!"},
        {strWide, "What:unexpected end of data!"},
        {strDeepLong + "<b", "nested deeper"},
        {strWide + "<c x>", "What:expected =!"},
    };
    // The text as given is kept in a buffer each thread reuses: run the cases both ways, so
    // a text follows both a longer and a shorter one of the other kind.
    std::vector<const Case*> order;
    for (const Case& c : cases) order.push_back(&c);
    for (auto it = std::rbegin(cases); it != std::rend(cases); ++it) order.push_back(&*it);
    for (const Case* c : order) {
        rztest::LogCapture log;
        CVxXmlDoc doc;
        EXPECT_EQ(nullptr, ParseText(doc, c->strText)) << c->szMessage;
        EXPECT_TRUE(doc.m_vecChildren.empty());
        std::vector<std::string> msgs = log.Messages();
        ASSERT_EQ(1u, msgs.size()) << c->szMessage;
        EXPECT_NE(std::string::npos, msgs[0].find(c->szMessage)) << msgs[0];
    }
}

// A document the parse takes without scanning it first, as deep as its tags allow, is
// refused without running out of stack, on a thread with a smaller stack than the main one.
TEST_F(XmlDocTest, DeepDocumentsAreRefusedWithinTheThreadsStack) {
    struct Run {
        static void* Main(void* pArg) {
            const size_t uLevels = VxXmlStackLevels();
            std::string strText;
            // Three quarters of what the rule allows here: Parse's own frame takes some.
            for (size_t i = 0; i < uLevels / 4 * 3; ++i) strText += "<a>";
            CVxXmlDoc doc;
            *static_cast<bool*>(pArg) = uLevels > 2u * CVxXmlDoc::kMaxDepth && ParseText(doc, strText) == nullptr;
            return nullptr;
        }
    };
    rztest::LogCapture log;
    pthread_attr_t attr;
    ASSERT_EQ(0, pthread_attr_init(&attr));
    ASSERT_EQ(0, pthread_attr_setstacksize(&attr, 4u << 20));
    bool bRefused = false;
    pthread_t thread;
    ASSERT_EQ(0, pthread_create(&thread, &attr, &Run::Main, &bRefused));
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_TRUE(bRefused);
    ASSERT_EQ(1u, log.Messages().size());
    EXPECT_NE(std::string::npos, log.Messages()[0].find("nested deeper"));
}

// The count of '<' bounds the depth for the parse without a scan: it must be exact at any
// length and alignment, and past the 255 blocks a lane counts at once.
TEST_F(XmlDocTest, TagStartsAreCountedAtAnyLength) {
    for (size_t uLength :
         {0u, 1u, 15u, 16u, 17u, 63u, 64u, 65u, 129u, 63u * 64u, 63u * 64u + 1u, 255u * 16u + 1u, 40000u}) {
        std::string strText;
        for (size_t i = 0; i < uLength; ++i) strText += (i % 3 == 0 || i % 7 == 0) ? '<' : 'a';
        for (size_t uSkip = 0; uSkip < 3 && uSkip <= uLength; ++uSkip) {
            const char* p = strText.c_str() + uSkip;
            size_t uCounted = 0;
            const size_t uExpected = (size_t)std::count(p, p + uLength - uSkip, '<');
            EXPECT_EQ(uExpected, VxXmlCountTagStarts(p, uCounted)) << uLength;
            EXPECT_EQ(uLength - uSkip, uCounted);
            EXPECT_EQ(uExpected, VxXmlCountTagStarts(p, uCounted, nullptr)) << uLength;
            // Counted while copied: the copy is the text and a NUL, in room of exactly that.
            std::vector<char> copy(uCounted + 1, 'z');
            EXPECT_EQ(uExpected, VxXmlCountTagStarts(p, uCounted, copy.data())) << uLength;
            EXPECT_EQ(std::string(p) + '\0', std::string(copy.begin(), copy.end())) << uLength;
        }
    }
    // Every lane full in every block, over more blocks than a lane counts at once.
    for (size_t uLength : {5000u, 63u * 64u, 63u * 64u + 64u}) {
        std::string strAll(uLength, '<');
        size_t uCounted = 0;
        EXPECT_EQ(uLength, VxXmlCountTagStarts(strAll.c_str(), uCounted));
        std::vector<char> copy(uLength + 1);
        EXPECT_EQ(uLength, VxXmlCountTagStarts(strAll.c_str(), uLength, copy.data()));
    }
}

// The depth scan must never report less than the parser reaches, whatever hides tags.
TEST_F(XmlDocTest, DepthScanMatchesParser) {
    const char* texts[] = {
        "<a><b><c/></b><d><e><f></f></e></d></a>",
        "<a><!-- <x><x><x> --><b/></a>",
        "<a><![CDATA[<x><y>]]><b><c/></b></a>",
        "<?xml version='1.0'?><a><?pi <x><y> ?><b></b></a>",
        "<a><!DOCTYPE d [ <!ELEMENT x (#PCDATA)> </a></a> ]><b><c></c></b></a>",
        "<a x='<b>' y=\"</a>\"><c><d/></c></a>",
        "<a b\"c='1'><d><e></e></d></a>",
        "<a><!weird </a> ><b><c/></b></a>",
        "<a>text &amp; more<b>t</b ></a >",
        "<a><?></a></a><? ?><b><c/></b></a>",  // "<?>" does not end itself
        "<a><!--></a></a>--><b><c/></b></a>",
        // Values and text longer than the scan's search step, with tags inside the values.
        "<a x='0123456789abcdef<b><c><d>0123456789' y=\"</a></a></a>0123456789abcdef\">"
        "some text longer than sixteen bytes<b>and more text &amp; still more text<c/></b></a>",
    };
    for (const char* t : texts) {
        std::vector<char> buf(t, t + strlen(t) + 1);
        rapidxml::xml_document<> doc;
        doc.parse<0>(buf.data());
        EXPECT_EQ(TreeDepth(&doc), VxXmlNestingDepth(t, 100)) << t;
    }
}

TEST_F(XmlDocTest, SaveLayoutPutsLaterAttributesOnOwnLines) {
    CVxXmlDoc doc;
    CVxXmlNode* root = doc.AddChild("Con", "");
    root->AddAttribute("a", "1");
    root->AddAttribute("b", "x & <y>");
    root->AddAttribute("c", "3");
    CVxXmlNode* k = root->AddChild("k", "");
    k->AddChild("", "text")->m_nType = VX_XML_DATA;
    k->m_strValue = "text";
    EXPECT_EQ("<Con a=\"1\"\n\t\tb=\"x &amp; &lt;y&gt;\"\n\t\tc=\"3\">\n\t<k>text</k>\n</Con>\n\n",
              doc.Print());
}

// The library's tree for an owned subtree (node kinds outside the known ones print as text).
static void CopyToLibrary(rapidxml::xml_document<>& lib, const CVxXmlNode& src, rapidxml::xml_node<>& dst) {
    for (const CVxXmlNode::Attribute& a : src.m_vecAttributes)
        dst.append_attribute(lib.allocate_attribute(a.first.data(), a.second.data(), a.first.size(), a.second.size()));
    for (const CVxXmlNode* c : src.m_vecChildren) {
        const int nType = (c->m_nType < VX_XML_DOCUMENT || c->m_nType > VX_XML_PI) ? VX_XML_DATA : c->m_nType;
        rapidxml::xml_node<>* n = lib.allocate_node(rapidxml::node_type(nType), c->m_strName.data(),
                                                    c->m_strValue.data(), c->m_strName.size(), c->m_strValue.size());
        dst.append_node(n);
        CopyToLibrary(lib, *c, *n);
    }
}

// The save layout is the library's indented print with later attributes on their own
// lines, for any tree a user builds: odd names, markup holding its own end, every kind.
TEST_F(XmlDocTest, SaveLayoutMatchesLibraryPrintForAnyTree) {
    struct Case {
        int nType;
        const char* szName;
        const char* szValue;
    };
    const Case cases[] = {
        {VX_XML_ELEMENT, "plain", ""},
        {VX_XML_ELEMENT, "", ""},
        {VX_XML_ELEMENT, "a b", "v"},
        {VX_XML_ELEMENT, "!x", ""},
        {VX_XML_ELEMENT, "?x", "v"},
        {VX_XML_ELEMENT, "x/y", ""},
        {VX_XML_ELEMENT, "x=y", "t<&>'\""},
        {VX_XML_DATA, "", "text & <more> \"q\" 'a'"},
        {VX_XML_CDATA, "", "raw <b> ]]"},
        {VX_XML_CDATA, "", "a]]>b <c d='1' e='2'>"},
        {VX_XML_COMMENT, "", " note "},
        {VX_XML_COMMENT, "", "> <c d='1' e='2'>"},
        {VX_XML_COMMENT, "", "a --> <c d='1' e='2'>"},
        {VX_XML_DOCTYPE, "", "d [ <!ELEMENT x (#PCDATA)> ]"},
        {VX_XML_DOCTYPE, "", "d > <c d='1' e='2'>"},
        {VX_XML_PI, "pi", "body"},
        {VX_XML_PI, "xml-stylesheet", "href=\"a\" type=\"b\""},
        {VX_XML_PI, "p", "x ?> <c d='1' e='2'>"},
        {VX_XML_PI, ">", "y"},
        {VX_XML_DECLARATION, "", ""},
        {VX_XML_DOCUMENT, "", ""},
        {42, "", "unknown kind <x>"},
    };
    const CVxXmlNode::Attribute attrs[][3] = {
        {{"a", "1"}, {"b", "x \"y\" 'z'"}, {"c", ""}},
        {{"", "e"}, {"n m", "v"}, {"k", "w"}},
        {{"p=q", "1"}, {"r", "2"}, {"s>t", "3"}},
    };
    for (const Case& c : cases) {
        for (const auto& attr : attrs) {
            for (int nChildren = 0; nChildren <= 2; ++nChildren) {
                CVxXmlDoc doc;
                CVxXmlNode* root = doc.AddChild("Con", "");
                for (const CVxXmlNode::Attribute& a : attr) root->AddAttribute(a.first, a.second);
                CVxXmlNode* node = root->AddChild(c.szName, c.szValue);
                node->m_nType = c.nType;
                for (const CVxXmlNode::Attribute& a : attr) node->AddAttribute(a.first, a.second);
                for (int i = 0; i < nChildren; ++i) node->AddChild(i ? "k" : "", "t")->m_nType = i ? 1 : VX_XML_DATA;
                root->AddChild("after", "")->AddAttribute("x", "1");

                rapidxml::xml_document<> lib;
                CopyToLibrary(lib, doc, lib);
                std::string strPrinted;
                rapidxml::print(std::back_inserter(strPrinted), lib, 0);
                EXPECT_EQ(VxXmlBreakAttributes(strPrinted), doc.Print())
                    << "kind " << c.nType << " name '" << c.szName << "' value '" << c.szValue << "' attribute '"
                    << attr[1].first << "', " << nChildren << " children";
            }
        }
    }
}

TEST_F(XmlDocTest, SaveAndLoadRoundTrip) {
    TempDir dir;
    const std::string strFile = dir / "Variable.xml";
    {
        CVxXmlDoc doc(true, false);
        CVxXmlNode* root = doc.AddChild("Con", "");
        // Values that a blind text replacement after printing would damage.
        root->AddAttribute("json", "{\"k\": \"v\" , \"n\" }");
        root->AddAttribute("amp", "a&b<c>\"d\" 'e'");
        root->AddAttribute("plain", "v");
        root->AddChild("child", "")->AddAttribute("x", "y");
        ASSERT_TRUE(doc.SaveFile(strFile));
    }
    CVxXmlDoc doc;
    CVxXmlNode* root = doc.LoadFile(strFile, 0);
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(strFile, doc.m_strFileName);
    EXPECT_EQ("{\"k\": \"v\" , \"n\" }", root->GetAttribute("json"));
    EXPECT_EQ("a&b<c>\"d\" 'e'", root->GetAttribute("amp"));
    EXPECT_EQ("v", root->GetAttribute("plain"));
    ASSERT_EQ(1u, root->m_vecChildren.size());
    EXPECT_EQ("y", root->m_vecChildren[0]->GetAttribute("x"));

    // An empty path saves back to the file the document was loaded from.
    root->ClearAttributes();
    root->AddAttribute("only", "1");
    root->RemoveAllChildren();
    ASSERT_TRUE(doc.SaveFile(""));
    EXPECT_EQ("<Con only=\"1\"/>\n\n", TempDir::read(strFile));
}

TEST_F(XmlDocTest, FileFailures) {
    TempDir dir;
    rztest::LogCapture log;
    CVxXmlDoc doc;
    EXPECT_EQ(nullptr, doc.LoadFile("", 0));
    EXPECT_EQ(nullptr, doc.LoadFile(dir / "missing.xml", 0));
    EXPECT_EQ(nullptr, doc.LoadFile(dir.path(), 0));  // a directory is not a document
    CVxXmlDoc fresh;
    EXPECT_FALSE(fresh.SaveFile(""));
    EXPECT_FALSE(fresh.SaveFile(dir / "no/such/dir.xml"));
    std::vector<std::string> msgs = log.Messages();
    ASSERT_EQ(3u, msgs.size());
    EXPECT_NE(std::string::npos, msgs[0].find("*IF_NOT(!strFile.empty())*"));
    EXPECT_NE(std::string::npos, msgs[1].find("*IF_NOT(!strSaveFile.empty())*"));
    EXPECT_NE(std::string::npos, msgs[2].find("no/such/dir.xml"));
}

// A save that cannot complete (printing runs out of memory, the write comes up short)
// answers false and leaves the previous file whole, with no temporary file behind.
TEST_F(XmlDocTest, FailedSaveKeepsThePreviousFile) {
    TempDir dir;
    const std::string strFile = dir.write("Variable.xml", "<Old/>\n");
    ::chmod(strFile.c_str(), 0600);
    CVxXmlDoc doc;
    CVxXmlNode* root = doc.AddChild("Con", "");
    for (int i = 0; i < 2000; ++i) root->AddChild("item", "")->AddAttribute("k", std::to_string(i));
    rztest::LogCapture log;

    CVxMemery::SetAllocBudget(1000);
    const bool bSavedWithoutMemory = doc.SaveFile(strFile);
    CVxMemery::SetAllocBudget(-1);
    EXPECT_FALSE(bSavedWithoutMemory);
    EXPECT_TRUE(TempDir::read(strFile) == "<Old/>\n") << "the previous file was changed";

    rlimit saved;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    rlimit small = saved;
    small.rlim_cur = 4096;
    void (*pfnOld)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    const bool bSavedShort = doc.SaveFile(strFile);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, pfnOld);
    EXPECT_FALSE(bSavedShort);
    EXPECT_TRUE(TempDir::read(strFile) == "<Old/>\n") << "the previous file was changed";
    EXPECT_EQ(2u, log.Messages().size());

    ASSERT_TRUE(doc.SaveFile(strFile));
    EXPECT_EQ(0, TempDir::read(strFile).rfind("<Con>\n\t<item k=\"0\"/>\n", 0));
    struct stat st;
    ASSERT_EQ(0, ::stat(strFile.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777u);  // the file keeps its permissions
    size_t uFiles = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) uFiles += e.is_regular_file();
    EXPECT_EQ(1u, uFiles);
}

}  // namespace

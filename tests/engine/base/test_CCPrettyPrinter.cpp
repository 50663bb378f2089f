// The pretty printer's exact text for values and nested containers.
#include <gtest/gtest.h>

#include <cstdio>

#include "ObjectProbe.h"
#include "base/CCArray.h"
#include "base/CCDataVisitor.h"
#include "base/CCDictionary.h"
#include "base/CCSet.h"
#include "base/CCString.h"
#include "base/CCValue.h"

using namespace e2d;

namespace {

class PrettyPrinterTest : public e2dtest::PoolTest {
protected:
    // Visits obj with a fresh printer and returns its text.
    static std::string print(CCObject* obj) {
        CCPrettyPrinter printer;
        obj->acceptVisitor(printer);
        return printer.getResult();
    }
};

TEST_F(PrettyPrinterTest, Values) {
    char address[32];
    CCObject plain;
    // A plain object prints as its address in %p form.
    std::snprintf(address, sizeof(address), "%p", static_cast<void*>(&plain));
    struct Case {
        CCObject* obj;
        std::string text;
    };
    // Floats and doubles print with six decimals.
    const Case cases[] = {
        {CCBool::create(true), "true"},
        {CCBool::create(false), "false"},
        {CCInteger::create(-12), "-12"},
        {CCFloat::create(1.5f), "1.500000"},
        {CCDouble::create(0.5), "0.500000"},
        {CCString::create("text"), "text"},
        {&plain, address},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, print(c.obj));
}

TEST_F(PrettyPrinterTest, Containers) {
    CCDictionary* intDict = CCDictionary::create();
    // Integer keys are not printed, so this entry reads "\t: v".
    intDict->setObject(CCString::create("v"), 3);
    CCSet* set = new CCSet();
    set->addObject(CCString::create("m"));
    // The set is made with new and then autoreleased, so the pool frees it.
    set->autorelease();
    CCDictionary* nested = CCDictionary::create();
    nested->setObject(CCArray::create(CCString::create("a"), nullptr), "k");
    nested->setObject(CCInteger::create(2), "n");

    struct Case {
        CCObject* obj;
        std::string text;
    };
    const Case cases[] = {
        {CCArray::create(CCString::create("a"), CCString::create("b"), nullptr),
         "\n<array>\n\t00: a\n\t01: b\n</array>"},
        {CCArray::create(), "\n<array>\n\n</array>"},
        {intDict, "\n<dict>\n\t: v\n</dict>"},
        {set, "\n<set>\n\tm\n</set>\n"},
        {nested, "\n<dict>\n\tk: \n\t<array>\n\t\t00: a\n\t</array>\n\tn: 2\n</dict>"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, print(c.obj));
}

TEST_F(PrettyPrinterTest, IndexesUseTwoDigitsAndClearEmpties) {
    CCArray* arr = CCArray::create();
    for (int i = 0; i < 11; ++i) arr->addObject(CCInteger::create(i));
    std::string text = print(arr);
    // Indexes are zero-padded to two digits: 09, 10.
    EXPECT_NE(std::string::npos, text.find("\n\t09: 9\n\t10: 10\n</array>"));
    // Starting at indent level 1 leaves plain values unchanged but adds a tab before container
    // lines; clear() empties the text.
    CCPrettyPrinter printer(1);
    CCInteger::create(4)->acceptVisitor(printer);
    EXPECT_EQ("4", printer.getResult());
    printer.clear();
    EXPECT_EQ("", printer.getResult());
    arr->acceptVisitor(printer);
    EXPECT_EQ(0u, printer.getResult().find("\n\t<array>\n\t\t00: 0"));
}

}  // namespace

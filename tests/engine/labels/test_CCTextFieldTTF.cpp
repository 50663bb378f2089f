// The text field: maximum length in characters and GBK bytes, line feeds, masks,
// deleting the last character, the placeholder and the delegate's vetoes.
#include "LabelFixtures.h"
#include "input/CCIMEDispatcher.h"
#include "labels/CCTextFieldTTF.h"

using namespace e2d;

namespace {

const char kZhong[] = "\xE4\xB8\xAD";  // one Chinese character: 3 UTF-8 bytes, 2 GBK bytes
// kWen is another Chinese character: 3 bytes in UTF-8 and, as the length cases show, 2 in GBK, so
// kZhong plus kWen is 6 UTF-8 bytes but 4 GBK bytes.
const char kWen[] = "\xE6\x96\x87";
// As the cases below show, it still counts two bytes toward a GBK maximum, and getGBKLength gives
// 6 for two of these plus kZhong.
const char kSmile[] = "\xF0\x9F\x98\x80";  // GBK cannot hold it

// A delegate whose answers each test sets; a true answer refuses the action, so attach = true
// makes attachWithIME fail. It also records every inserted chunk and the last deleted character.
class Vetoes : public CCTextFieldDelegate {
public:
    bool onTextFieldAttachWithIME(CCTextFieldTTF*) override { return attach; }
    bool onTextFieldDetachWithIME(CCTextFieldTTF*) override { return detach; }
    // Each chunk is recorded before the answer. With only lineFeed set, a lone "\n" is refused
    // while other text passes.
    bool onTextFieldInsertText(CCTextFieldTTF*, const char* text, int len) override {
        inserted.push_back(std::string(text, len));
        return insert || (lineFeed && std::string(text, len) == "\n");
    }
    // The field passes the bytes of the character it is about to remove; answering true keeps it.
    bool onTextFieldDeleteBackward(CCTextFieldTTF*, const char* text, int len) override {
        deleted = std::string(text, len);
        return erase;
    }
    // All answers start false, so a fresh Vetoes allows every action.
    bool attach = false, detach = false, insert = false, lineFeed = false, erase = false;
    std::vector<std::string> inserted;
    std::string deleted;
};

class TextFieldTest : public rztest::LabelGLTest {
protected:
    // Each call makes a new field with placeholder "name". Shown reports that placeholder while
    // the field is empty.
    CCTextFieldTTF* Field() {
        CCTextFieldTTF* field = CCTextFieldTTF::textFieldWithPlaceHolder("name", "", 0);
        return field;
    }
    // Reads the base label's string, which is what is drawn (placeholder or mask). The field's own
    // getString returns the typed text.
    static std::string Shown(CCTextFieldTTF* field) { return field->CCLabelTTF::getString(); }
    static bool Attached(CCTextFieldTTF* field) {
        return CCIMEDispatcher::sharedDispatcher()->getDelegateWithIME() == field;
    }
};

// Trace of the first case: with a maximum of 4 characters, "ab" then "cde" leaves "abcd", so the
// chunk that overflows is cut to fit. The later "cd" is then dropped whole.
TEST_F(TextFieldTest, MaximumLengthInCharactersOrGBKBytes) {
    struct Case {
        int max;
        // When true, the maximum and getCharCount are in GBK bytes: the second case counts 4 for
        // two Chinese characters.
        bool gbk;
        std::vector<std::string> typed;
        std::string text;
        int count;
    } cases[] = {
        {4, false, {"ab", "cde", "cd"}, "abcd", 4},
        {4, true, {kZhong, kWen, kZhong, "a"}, std::string(kZhong) + kWen, 4},
        {4, false, {kZhong, kWen, "a"}, std::string(kZhong) + kWen + "a", 3},
        // A character GBK cannot hold counts two bytes and the count goes on.
        {4, true, {kSmile, "ab", "c"}, std::string(kSmile) + "ab", 4},
        {-1, true, {"abcdefgh"}, "abcdefgh", 8},
    };
    for (const Case& c : cases) {
        CCTextFieldTTF* field = Field();
        field->setMaxLens(c.max, c.gbk);
        EXPECT_EQ(c.max, field->getMaxLens());
        for (const std::string& t : c.typed) field->insertText(t.c_str(), static_cast<int>(t.size()));
        EXPECT_EQ(c.text, field->getString()) << c.max << c.gbk;
        EXPECT_EQ(c.count, field->getCharCount()) << c.text;
    }
    // 2 + 2 for the two characters GBK cannot hold, plus 2 for kZhong.
    EXPECT_EQ(6, CCTextFieldTTF::getGBKLength((std::string(kSmile) + kSmile + kZhong).c_str(), true));
    EXPECT_EQ(0, CCTextFieldTTF::getGBKLength(nullptr, true));
    // Set directly, a text longer than the maximum is kept whole.
    CCTextFieldTTF* field = Field();
    // With only the maximum given, the count is in characters.
    field->setMaxLens(2);
    field->setString("abcdef");
    EXPECT_STREQ("abcdef", field->getString());
}

TEST_F(TextFieldTest, LineFeedsEndTheInput) {
    CCTextFieldTTF* field = Field();
    ASSERT_TRUE(field->attachWithIME());
    std::string typed = "ab\nc";
    // "ab\nc" goes through the shared dispatcher. The text before the line feed goes in, the line
    // feed detaches the field, and "c" after it never arrives.
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(typed.c_str(), static_cast<int>(typed.size()));
    EXPECT_STREQ("ab", field->getString());
    EXPECT_FALSE(Attached(field));

    // At its maximum the field drops a typed line feed too, and stays attached.
    CCTextFieldTTF* full = Field();
    full->setMaxLens(2);
    full->setString("xy");
    ASSERT_TRUE(full->attachWithIME());
    // The field is already at its maximum, so the line feed is dropped before it can detach the
    // field.
    full->insertText("\n", 1);
    EXPECT_TRUE(Attached(full));
    // Detached so the shared IME dispatcher no longer points at this field.
    full->detachWithIME();
}

TEST_F(TextFieldTest, MasksAndPlaceholder) {
    CCTextFieldTTF* field = Field();
    EXPECT_EQ("name", Shown(field));
    field->setPasswordMode(true);
    field->insertText("abc", 3);
    EXPECT_EQ("***", Shown(field));
    // Under GBK counting the single kZhong shows two stars, one per GBK byte.
    field->setMaxLens(-1, true);
    field->setString(kZhong);
    EXPECT_EQ("**", Shown(field));

    CCTextFieldTTF* secure = Field();
    secure->setString(kZhong);
    EXPECT_EQ(kZhong, Shown(secure));
    secure->setSecureTextEntry(true);
    EXPECT_EQ("\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2", Shown(secure));
    // While there is text, a new placeholder does not replace the mask.
    secure->setPlaceHolder("other");
    EXPECT_EQ("\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2", Shown(secure));

    CCTextFieldTTF* later = Field();
    later->setString("ab");
    later->setPasswordMode(true);
    // Turning password mode on does not redraw existing text. The next insert redraws all three
    // characters masked.
    EXPECT_EQ("ab", Shown(later));
    later->insertText("c", 1);
    EXPECT_EQ("***", Shown(later));
}

TEST_F(TextFieldTest, DeleteBackwardTakesTheLastCharacter) {
    CCTextFieldTTF* field = Field();
    field->setString((std::string("a") + kZhong).c_str());
    // The whole last character goes, not just its last byte: the three bytes of kZhong leave "a".
    field->deleteBackward();
    EXPECT_STREQ("a", field->getString());
    field->deleteBackward();
    EXPECT_STREQ("", field->getString());
    EXPECT_EQ(0, field->getCharCount());
    EXPECT_EQ("name", Shown(field));
    // Deleting on an empty field leaves it empty.
    field->deleteBackward();
    EXPECT_STREQ("", field->getString());
}

TEST_F(TextFieldTest, DelegateVetoes) {
    CCTextFieldTTF* field = Field();
    Vetoes vetoes;
    field->setDelegate(&vetoes);
    vetoes.attach = true;
    EXPECT_FALSE(field->attachWithIME());
    vetoes.attach = false;
    ASSERT_TRUE(field->attachWithIME());
    vetoes.insert = true;
    // "ab\n" is split at the line feed. "ab" is offered and refused, and the line feed is never
    // offered, so the field stays attached.
    field->insertText("ab\n", 3);
    EXPECT_STREQ("", field->getString());
    EXPECT_EQ(std::vector<std::string>({"ab"}), vetoes.inserted);
    EXPECT_TRUE(Attached(field));
    vetoes.insert = false;
    vetoes.lineFeed = true;
    // Only the "\n" is refused, so "ab" goes in and the field does not detach.
    field->insertText("ab\n", 3);
    EXPECT_STREQ("ab", field->getString());
    EXPECT_TRUE(Attached(field));
    vetoes.erase = true;
    field->deleteBackward();
    EXPECT_EQ("b", vetoes.deleted);
    EXPECT_STREQ("ab", field->getString());
    vetoes.detach = true;
    EXPECT_FALSE(field->detachWithIME());
    vetoes.detach = false;
    EXPECT_TRUE(field->detachWithIME());
    // Unhooks the stack delegate before it goes out of scope.
    field->setDelegate(nullptr);
}

}  // namespace

namespace {

// A field does not retain its delegate: a delegate destroyed first leaves every field
// holding it without delegate (typing then goes on unwatched), a field destroyed
// first, or given another delegate, is forgotten by it.
TEST_F(TextFieldTest, DelegateAndFieldMayEitherGoFirst) {
    CCTextFieldTTF* a = Field();
    CCTextFieldTTF* b = Field();
    auto* pGone = new Vetoes();
    a->setDelegate(pGone);
    b->setDelegate(pGone);
    // Deleting the delegate clears it from both fields, as the checks below show.
    delete pGone;
    EXPECT_EQ(nullptr, a->getDelegate());
    EXPECT_EQ(nullptr, b->getDelegate());
    ASSERT_TRUE(a->attachWithIME());
    a->insertText("x", 1);
    EXPECT_STREQ("x", a->getString());
    a->detachWithIME();

    Vetoes kept, other;
    auto* pShortLived = new CCTextFieldTTF();
    pShortLived->setDelegate(&kept);
    b->setDelegate(&kept);
    b->setDelegate(&other);
    pShortLived->release();  // destroyed while holding kept
    { Vetoes copy(kept); }
    EXPECT_EQ(&other, b->getDelegate());
    a->setDelegate(&kept);
    b->setDelegate(nullptr);
    a->setDelegate(nullptr);
}

}  // namespace

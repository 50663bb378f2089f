// The text field: typed text through the input-method dispatcher, length limits
// in characters or GBK bytes, placeholder, masks and the delegate's vetoes.
#include "labels/CCTextFieldTTF.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "director/CCDirector.h"
#include "platform/CCEGLView.h"
#include "sprites/ccCreate.h"

namespace e2d {

namespace {

const char kBullet[] = "\xE2\x80\xA2";

// Bytes of the UTF-8 sequence led by c, at least 1.
size_t utf8SequenceLength(unsigned char c) {
    if (c < 0xC0) return 1;
    if (c < 0xE0) return 2;
    if (c < 0xF0) return 3;
    return 4;
}

}  // namespace

// m_nMaxLens starts at -1, so there is no length limit until setMaxLens; the placeholder colour
// starts as mid grey.
CCTextFieldTTF::CCTextFieldTTF()
    : m_pDelegate(nullptr),
      m_nCharCount(0),
      m_ColorSpaceHolder(ccc3(127, 127, 127)),
      m_bSecureTextEntry(false),
      m_nMaxLens(-1),
      m_bCountInGBK(false),
      m_bPasswordMode(false) {}

// Clears each holding field's back-pointer, so a field that outlives its delegate sees null and
// never calls into a destroyed object.
CCTextFieldDelegate::~CCTextFieldDelegate() {
    for (CCTextFieldTTF* pField : m_vecHolders) pField->m_pDelegate = nullptr;
}

// Unlinks this field from its delegate's holder list, so the delegate's destructor never writes
// through a pointer to a destroyed field.
CCTextFieldTTF::~CCTextFieldTTF() { setDelegate(nullptr); }

void CCTextFieldTTF::setDelegate(CCTextFieldDelegate* pDelegate) {
    // Returning on the same delegate also keeps this field from being pushed twice into the holder
    // list.
    if (pDelegate == m_pDelegate) return;
    if (m_pDelegate) {
        std::vector<CCTextFieldTTF*>& holders = m_pDelegate->m_vecHolders;
        // Erase-remove drops every entry equal to this from the old delegate's holders.
        holders.erase(std::remove(holders.begin(), holders.end(), this), holders.end());
    }
    m_pDelegate = pDelegate;
    if (m_pDelegate) m_pDelegate->m_vecHolders.push_back(this);
}

// ===== creation =====

CCTextFieldTTF* CCTextFieldTTF::textFieldWithPlaceHolder(const char* placeholder, const CCSize& dimensions,
                                                         CCTextAlignment alignment, const char* fontName,
                                                         float fontSize) {
    // Initialises with an empty placeholder and sets the real one afterwards through
    // setPlaceHolder, which also shows it while the input is empty.
    CCTextFieldTTF* pRet = ccCreateWith<CCTextFieldTTF>(
        [&](CCTextFieldTTF* p) { return p->initWithPlaceHolder("", dimensions, alignment, fontName, fontSize); });
    if (pRet != nullptr && placeholder != nullptr) pRet->setPlaceHolder(placeholder);
    return pRet;
}

CCTextFieldTTF* CCTextFieldTTF::textFieldWithPlaceHolder(const char* placeholder, const char* fontName,
                                                         float fontSize) {
    // Calls the label's init directly, so m_pPlaceHolder stays empty until setPlaceHolder fills it
    // and shows it.
    CCTextFieldTTF* pRet = ccCreateWith<CCTextFieldTTF>(
        [&](CCTextFieldTTF* p) { return p->CCLabelTTF::initWithString("", fontName, fontSize); });
    if (pRet != nullptr && placeholder != nullptr) pRet->setPlaceHolder(placeholder);
    return pRet;
}

bool CCTextFieldTTF::initWithPlaceHolder(const char* placeholder, const CCSize& dimensions, CCTextAlignment alignment,
                                         const char* fontName, float fontSize) {
    // A null placeholder keeps the current one, which is empty after construction, and the label
    // starts out showing it.
    if (placeholder != nullptr) m_pPlaceHolder = placeholder;
    return CCLabelTTF::initWithString(m_pPlaceHolder.c_str(), fontName, fontSize, dimensions, alignment);
}

bool CCTextFieldTTF::initWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize) {
    if (placeholder != nullptr) m_pPlaceHolder = placeholder;
    return CCLabelTTF::initWithString(m_pPlaceHolder.c_str(), fontName, fontSize);
}

// ===== keyboard =====

bool CCTextFieldTTF::attachWithIME() {
    // The keyboard opens only when the base attach succeeded; without a view, the attach still
    // reports success.
    bool bRet = CCIMEDelegate::attachWithIME();
    if (bRet) {
        if (CCEGLView* pView = CCDirector::sharedDirector()->getOpenGLView()) pView->setIMEKeyboardState(true);
    }
    return bRet;
}

bool CCTextFieldTTF::detachWithIME() {
    bool bRet = CCIMEDelegate::detachWithIME();
    if (bRet) {
        if (CCEGLView* pView = CCDirector::sharedDirector()->getOpenGLView()) pView->setIMEKeyboardState(false);
    }
    return bRet;
}

// The delegate answers true to refuse, so the answer is negated; with no delegate, attaching is
// always allowed.
bool CCTextFieldTTF::canAttachWithIME() { return m_pDelegate ? !m_pDelegate->onTextFieldAttachWithIME(this) : true; }

bool CCTextFieldTTF::canDetachWithIME() { return m_pDelegate ? !m_pDelegate->onTextFieldDetachWithIME(this) : true; }

void CCTextFieldTTF::insertText(const char* text, int len) {
    // A negative length is ignored; a zero length gives an empty piece that changes nothing.
    if (text == nullptr || len < 0) return;
    std::string piece(text, static_cast<size_t>(len));
    // The limit is checked against the whole piece, including anything after a line feed, and an
    // oversized piece is dropped entirely. Example: limit 5, count 4, piece "ab" gives 4 + 2 = 6 >
    // 5, so nothing is inserted and no detach happens.
    if (m_nMaxLens >= 0 && getCharCount() + getGBKLength(piece.c_str(), m_bCountInGBK) > m_nMaxLens) return;
    size_t feed = piece.find('\n');
    // Everything from the first line feed on is discarded.
    if (feed != std::string::npos) piece.resize(feed);
    if (!piece.empty()) {
        // A delegate veto here also skips the line-feed handling below, so the field stays
        // attached.
        if (m_pDelegate && m_pDelegate->onTextFieldInsertText(this, piece.c_str(), static_cast<int>(piece.size())))
            return;
        // Goes through setString so the count, the bullet mask and the asterisks are all rebuilt.
        setString((m_pInputText + piece).c_str());
    }
    if (feed == std::string::npos) return;
    // A line feed ends the input.
    if (m_pDelegate && m_pDelegate->onTextFieldInsertText(this, "\n", 1)) return;
    // Reached only when the piece held a line feed and the delegate did not refuse it.
    detachWithIME();
}

void CCTextFieldTTF::deleteBackward() {
    const size_t len = m_pInputText.size();
    if (len == 0) return;
    // Counts the trailing continuation bytes back to their lead byte. Example: "aé" is 61 C3 A9
    // (len 3); A9 is a continuation byte, so n becomes 2, C3 stops the loop, and two bytes are
    // removed.
    size_t n = 1;
    while (n < len && (static_cast<unsigned char>(m_pInputText[len - n]) & 0xC0) == 0x80) ++n;
    if (m_pDelegate &&
        m_pDelegate->onTextFieldDeleteBackward(this, m_pInputText.c_str() + len - n, static_cast<int>(n)))
        return;
    // When the whole text goes, the label is set to the placeholder directly, bypassing setString.
    if (n >= len) {
        m_pInputText.clear();
        m_nCharCount = 0;
        CCLabelTTF::setString(m_pPlaceHolder.c_str());
        return;
    }
    setString(m_pInputText.substr(0, len - n).c_str());
}

// ===== text =====

void CCTextFieldTTF::setString(const char* text) {
    // Bypasses the maximum length; only insertText enforces it.
    m_pInputText = text ? text : "";
    std::string display = m_pInputText;
    if (m_bSecureTextEntry) {
        display.clear();
        for (size_t i = 0; i < m_pInputText.size(); ++i) display += kBullet;
    }
    // The count uses the same unit as the limit, so the comparison in insertText stays consistent.
    m_nCharCount = getGBKLength(m_pInputText.c_str(), m_bCountInGBK);
    // One asterisk per counted unit, so in GBK mode a two-byte character gives two asterisks.
    if (m_bPasswordMode) m_strPassword.assign(static_cast<size_t>(m_nCharCount > 0 ? m_nCharCount : 0), '*');
    showText(display);
}

// An empty input always shows the placeholder; otherwise password mode takes precedence over the
// bullet mask.
void CCTextFieldTTF::showText(const std::string& display) {
    if (m_pInputText.empty()) {
        CCLabelTTF::setString(m_pPlaceHolder.c_str());
    } else if (m_bPasswordMode) {
        CCLabelTTF::setString(m_strPassword.c_str());
    } else {
        CCLabelTTF::setString(display.c_str());
    }
}

void CCTextFieldTTF::setPlaceHolder(const char* text) {
    m_pPlaceHolder = text ? text : "";
    // With input present, only the stored placeholder changes and the label is left as it is.
    if (m_pInputText.empty()) CCLabelTTF::setString(m_pPlaceHolder.c_str());
}

void CCTextFieldTTF::setSecureTextEntry(bool value) {
    if (value == m_bSecureTextEntry) return;
    m_bSecureTextEntry = value;
    // Copies the text first, so setString reads from a buffer that its own assignment to
    // m_pInputText does not touch; the call rebuilds the display with or without bullets.
    std::string text = m_pInputText;
    setString(text.c_str());
}

void CCTextFieldTTF::setMaxLens(int maxLens, bool countInGBK) {
    // The current count keeps its old unit until the next setString recomputes it.
    m_nMaxLens = maxLens;
    m_bCountInGBK = countInGBK;
}

// ===== counting =====

int CCTextFieldTTF::getGBKLength(const char* text, bool inGBK) {
    // Null or empty text counts 0.
    if (text == nullptr || *text == 0) return 0;
    const size_t len = std::strlen(text);
    if (!inGBK) {
        int n = 0;
        for (size_t i = 0; i < len; ++i) {
            // Counts only bytes that are not continuation bytes (10xxxxxx). Example: "aé" counts
            // 2.
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++n;
        }
        return n;
    }
    iconv_t cd = iconv_open("GBK", "UTF-8");
    // When the converter cannot be opened, the byte length is returned instead.
    if (cd == reinterpret_cast<iconv_t>(-1)) return static_cast<int>(len);
    int count = 0;
    char* in = const_cast<char*>(text);
    size_t inLeft = len;
    // Output goes through a fixed 256-byte buffer; only the produced sizes are counted, never the
    // bytes themselves.
    char out[256];
    while (inLeft > 0) {
        char* pOut = out;
        size_t outLeft = sizeof(out);
        size_t r = iconv(cd, &in, &inLeft, &pOut, &outLeft);
        // Bytes produced before an error or a full buffer are counted too.
        count += static_cast<int>(sizeof(out) - outLeft);
        // E2BIG only means the buffer filled, so the loop goes on with a fresh one.
        if (r != static_cast<size_t>(-1) || errno == E2BIG) continue;
        // A character GBK cannot hold (or a broken sequence) counts as one
        // double-byte character, and counting goes on after it.
        count += 2;
        // EINVAL means an incomplete sequence at the end, so the rest is skipped; otherwise one
        // sequence is skipped, its length read from the lead byte.
        size_t skip = errno == EINVAL ? inLeft : utf8SequenceLength(static_cast<unsigned char>(*in));
        // Keeps a lead byte that promises more bytes than remain from stepping past the end.
        if (skip > inLeft) skip = inLeft;
        in += skip;
        inLeft -= skip;
    }
    // The converter is opened and closed on each call.
    iconv_close(cd);
    return count;
}

// ===== drawing =====

void CCTextFieldTTF::draw() {
    // A delegate that drew the field suppresses the label's own drawing.
    if (m_pDelegate && m_pDelegate->onTextFieldDraw(this)) return;
    if (!m_pInputText.empty()) {
        CCLabelTTF::draw();
        return;
    }
    // The placeholder is drawn in its own colour, and the label colour is restored afterwards so
    // getColor keeps reporting it.
    ccColor3B color = getColor();
    setColor(m_ColorSpaceHolder);
    CCLabelTTF::draw();
    setColor(color);
}

}  // namespace e2d

// CCTextInputField: text in UTF-16 units, the edit path, the first-responder
// hand-over and the keyboard notifications it sends through the GL view.
#include "platform/CCTextInputField.h"

#include <algorithm>
#include <cstring>

#include "labels/CCLabelTTF.h"
#include "support/CCFontLookup.h"
#include "support/ccUTF8.h"

namespace e2d {

const char* const CCTextInputField::kSystemFontName = "sans-serif";
CCTextInputField* CCTextInputField::s_pFirstResponder = nullptr;
// The keyboard height in surface pixels used for the frames that keyboardNotifications sends.
int CCTextInputField::s_nKeyboardHeight = 432;

namespace {

constexpr float kKeyboardAnimation = 0.25f;  // seconds, as the phone's keyboard slides

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Strict UTF-8 to UTF-16: false on a cut, overlong or stray sequence, a surrogate
// code point, one past U+10FFFF, or a zero (the text is handed on as C strings).
bool decodeUTF8(const char* pBytes, size_t nBytes, std::u16string& out) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pBytes);
    // Appends to out, so callers pass an empty string. The lead byte gives the count of
    // continuation bytes and the smallest code point that length may carry.
    for (size_t i = 0; i < nBytes;) {
        const unsigned char lead = p[i];
        size_t extra = 0;
        char32_t code = 0, least = 0;
        if (lead == 0) return false;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, code = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, code = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, code = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // This is written as a subtraction because i is below nBytes, so nBytes - i - 1 cannot
        // wrap, where i + extra might overflow.
        if (extra > nBytes - i - 1) return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            code = (code << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms fail the least test: C0 80 decodes to 0, which is below 0x80.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        // Code points above the BMP become a pair: U+1F600 minus 0x10000 is 0xF600, giving high
        // 0xD800 + 0x3D = D83D and low 0xDC00 + 0x200 = DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
        i += extra + 1;
    }
    return true;
}

// Units that always pair their surrogates, to UTF-8.
std::string encodeUTF8(const std::u16string& units) {
    std::string text;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        // Only a high unit directly followed by a low unit is joined: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = U+1F600, and the low unit is consumed.
        if (isHighSurrogate(units[i]) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        appendUTF8(text, code);
    }
    return text;
}

// True when a cut at index would part a surrogate pair.
bool splitsPair(const std::u16string& units, size_t index) {
    // Index 0 and the end are never inside a pair, so cuts there always pass.
    return index > 0 && index < units.size() && isHighSurrogate(units[index - 1]) && isLowSurrogate(units[index]);
}

}  // namespace

// ===== the keyboard and the field that holds it =====

void CCTextInputField::setKeyboardHeight(int nPixels) { s_nKeyboardHeight = std::max(nPixels, 0); }

int CCTextInputField::getKeyboardHeight() { return s_nKeyboardHeight; }

CCTextInputField* CCTextInputField::firstResponder() { return s_pFirstResponder; }

CCTextInputField::CCTextInputField(const CCRect& frame)
    : m_fFontSize(17),
      m_obColor(ccc4f(1, 1, 1, 1)),
      m_eKeyboardType(kCCKeyboardTypeDefault),
      m_eReturnKeyType(kCCReturnKeyDefault),
      m_bSecure(false),
      m_eCorrection(kCCTextAutocorrectionDefault),
      m_eCapitalization(kCCTextAutocapitalizationSentences),
      m_obFrame(frame),
      m_fPadding(0),
      m_bHidden(true),
      m_pDelegate(nullptr),
      m_pLabel(nullptr),
      m_pAlive(std::make_shared<bool>(true)) {
    m_strFontName = kSystemFontName;
}

// The alive flag is cleared first, so a delegate callback further up the stack that deleted this
// field sees it gone. The keyboard is released here without asking the delegate.
CCTextInputField::~CCTextInputField() {
    *m_pAlive = false;
    if (s_pFirstResponder == this) {
        s_pFirstResponder = nullptr;
        keyboardNotifications(false);
    }
    removeFromSuperview();
    if (m_pLabel) m_pLabel->release();
}

void CCTextInputField::keyboardNotifications(bool bShow) {
    CCGLSurfaceView* pView = CCGLSurfaceView::sharedView();
    if (!pView) return;
    const float w = static_cast<float>(pView->getWidth()), h = static_cast<float>(pView->getHeight());
    // The keyboard is never taller than the view. With h 1136 and 432 pixels, hidden lies just
    // below the bottom at y 1136 and shown sits at y 704.
    const float k = std::min(static_cast<float>(s_nKeyboardHeight), h);
    const CCRect hidden(0, h, w, k), shown(0, h - k, w, k);
    if (bShow) {
        pView->keyboardNotification(CCGLSurfaceView::kKeyboardWillShow, hidden, shown, kKeyboardAnimation);
        pView->keyboardNotification(CCGLSurfaceView::kKeyboardDidShow, hidden, shown, kKeyboardAnimation);
    } else {
        pView->keyboardNotification(CCGLSurfaceView::kKeyboardWillHide, shown, hidden, kKeyboardAnimation);
        pView->keyboardNotification(CCGLSurfaceView::kKeyboardDidHide, shown, hidden, kKeyboardAnimation);
    }
}

bool CCTextInputField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    // A local share of the alive flag outlives this field if a delegate deletes it during the
    // call.
    std::shared_ptr<bool> alive = m_pAlive;
    if (m_pDelegate && !m_pDelegate->textFieldShouldBeginEditing(this)) return false;
    if (!*alive) return false;
    // Another field holds the keyboard: it ends, the keyboard stays. One that is
    // ending already (this call comes from its delegate) lets go by itself.
    CCTextInputField* pPrevious = s_pFirstResponder;
    // A previous holder that is already being asked to end is not asked again. Its own askToEnd
    // finds s_pFirstResponder pointing here and leaves it.
    if (pPrevious && !pPrevious->m_bEnding && !pPrevious->askToEnd()) return false;
    if (!*alive) return false;
    s_pFirstResponder = this;
    CCGLSurfaceView* pView = CCGLSurfaceView::sharedView();
    if (!pView) return true;
    pView->resignFirstResponder();  // typed text comes here, not to the GL view
    // When the keyboard is already up, it moves from one field to the next without a hide and show
    // pair.
    if (!pView->isKeyboardShown()) keyboardNotifications(true);
    return true;
}

bool CCTextInputField::askToEnd() {
    std::shared_ptr<bool> alive = m_pAlive;
    // While set, the delegate's own resign call is refused, and another field's
    // becomeFirstResponder skips asking this one.
    m_bEnding = true;
    const bool bAllowed = !m_pDelegate || m_pDelegate->textFieldShouldEndEditing(this);
    if (!*alive) return true;  // gone: the destructor let the keyboard go
    m_bEnding = false;
    if (!bAllowed) return false;
    // The holder is cleared only if it is still this field; a field that took the keyboard from
    // inside the delegate keeps it.
    if (s_pFirstResponder == this) s_pFirstResponder = nullptr;
    return true;
}

bool CCTextInputField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (m_bEnding) return false;  // asked again from its own delegate
    if (!askToEnd()) return false;
    // Another field took the keyboard meanwhile: it stays shown.
    if (s_pFirstResponder == nullptr) keyboardNotifications(false);
    return true;
}

// ===== the view =====

bool CCTextInputField::addToView() {
    CCGLSurfaceView* pView = CCGLSurfaceView::sharedView();
    if (!pView) return false;
    pView->addSubview(this);
    return true;
}

void CCTextInputField::removeFromSuperview() {
    if (CCGLSurfaceView* pView = CCGLSurfaceView::sharedView()) pView->removeSubview(this);
}

bool CCTextInputField::isInView() const {
    CCGLSurfaceView* pView = CCGLSurfaceView::sharedView();
    return pView && pView->hasSubview(this);
}

// ===== text and appearance =====

bool CCTextInputField::setText(const char* pszText) {
    if (!pszText) return false;
    std::u16string units;
    // The text is decoded into a temporary and swapped in only on success, so invalid UTF-8 leaves
    // the text unchanged. m_strText keeps the bytes exactly as given.
    if (!decodeUTF8(pszText, strlen(pszText), units)) return false;
    m_strUnits.swap(units);
    m_strText = pszText;
    return true;
}

bool CCTextInputField::hasFontNamed(const char* pszName) {
    if (!pszName || !*pszName) return false;
    const std::string strFile = CCFontLookup::fontFileForName(pszName);
    // A name whose lookup gives the same file as the empty name is treated as the fallback, not a
    // real font.
    return !strFile.empty() && strFile != CCFontLookup::fontFileForName("");
}

bool CCTextInputField::setFont(const char* pszName, float fSize) {
    const bool bFound = hasFontNamed(pszName);
    m_strFontName = bFound ? pszName : kSystemFontName;
    m_fFontSize = fSize;
    // Falls back to the system font in every failing case, but reports failure only for a
    // non-empty name that was not found.
    return bFound || !pszName || !*pszName;
}

CCRect CCTextInputField::textRect() const {
    // The frame is inset by the padding on all four sides: frame (10, 20, 200, 40) with padding 5
    // gives (15, 25, 190, 30).
    return CCRect(m_obFrame.origin.x + m_fPadding, m_obFrame.origin.y + m_fPadding,
                  m_obFrame.size.width - 2 * m_fPadding, m_obFrame.size.height - 2 * m_fPadding);
}

// ===== typing =====

bool CCTextInputField::fitsText(const CCTextRange& range) const {
    const size_t nSize = m_strUnits.size();
    // This compares against nSize - location so that a huge length cannot wrap past the check.
    if (range.location > nSize || range.length > nSize - range.location) return false;
    return !splitsPair(m_strUnits, range.location) && !splitsPair(m_strUnits, range.location + range.length);
}

bool CCTextInputField::replaceCharacters(const CCTextRange& range, const char* pBytes, size_t nBytes) {
    std::u16string replacement;
    // Zero bytes may come with a null pointer, as deleteBackward's "" shows; any other null is
    // refused.
    if (nBytes > 0 && !pBytes) return false;
    if (!decodeUTF8(pBytes, nBytes, replacement) || !fitsText(range)) return false;
    if (m_pDelegate) {
        std::shared_ptr<bool> alive = m_pAlive;
        const bool bAllowed = m_pDelegate->textFieldShouldChangeCharacters(
            this, range, std::string(pBytes ? pBytes : "", nBytes), replacement.size());
        // The delegate may have set the text meanwhile: the range must still fit it.
        if (!*alive || !bAllowed || !fitsText(range)) return false;
    }
    // The UTF-16 units are edited, and the UTF-8 text is rebuilt from them so both stay in step.
    m_strUnits.replace(range.location, range.length, replacement);
    m_strText = encodeUTF8(m_strUnits);
    if (m_pDelegate) m_pDelegate->textFieldEditingChanged(this);
    return true;
}

bool CCTextInputField::insertText(const char* pszText) {
    if (!pszText || !*pszText) return false;
    // Only an exact "\n" is the return key; a newline inside longer text is inserted as is.
    if (strcmp(pszText, "\n") == 0) return pressReturn();
    return replaceCharacters(CCTextRange{m_strUnits.size(), 0}, pszText, strlen(pszText));
}

bool CCTextInputField::deleteBackward() {
    const size_t nSize = m_strUnits.size();
    if (nSize == 0) return false;
    // A last unit that completes a pair takes its partner with it: "a" followed by U+1F600 is
    // three units, and two are deleted.
    const size_t nUnits = splitsPair(m_strUnits, nSize - 1) ? 2 : 1;
    return replaceCharacters(CCTextRange{nSize - nUnits, nUnits}, "", 0);
}

bool CCTextInputField::pressReturn() {
    // The delegate's answer is not used, and the key always counts as handled.
    if (m_pDelegate) m_pDelegate->textFieldShouldReturn(this);
    return true;
}

std::string CCTextInputField::shownText() const {
    if (!m_bSecure) return m_strText;
    std::string dots;
    for (size_t i = 0; i < m_strUnits.size(); ++i) {
        // The low half of each pair adds no dot: "a" plus U+1F600 is three units and gives two
        // dots.
        if (!splitsPair(m_strUnits, i)) dots += "\xE2\x97\x8F";  // U+25CF, one per character
    }
    return dots;
}

}  // namespace e2d
